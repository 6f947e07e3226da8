#pragma once
// Private to the files library: an item's AppleDouble companion file
// ("._" + name), found beside it, read and written as a whole. Paths are
// native byte strings.
#include <string>

#include "framework/files/AppleDouble.h"

namespace fw::detail {

enum class CompanionState {
  Missing,     // no companion: no metadata
  Read,        // read (possibly with bad entries dropped)
  Corrupt,     // not an AppleDouble file: no metadata, may be replaced
  Unreadable,  // cannot be read (permissions, a folder, far too big): leave it alone
};

struct Companion {
  CompanionState state = CompanionState::Missing;
  AppleDouble content;
};

// The companion's path for an item; empty when the item cannot have one.
std::string CompanionPath(const std::string& itemPath);
Companion ReadCompanion(const std::string& itemPath);
// Whether the companion already has the form WriteCompanion gives it.
bool InWrittenForm(const AppleDouble& content);
// Replaces the companion as a whole (through a temporary file, flushed to
// the disk and renamed over it, so a failed write leaves the old one). It is
// written as macOS writes it: with macOS's filler, and with both the Finder
// info and the resource fork (empty when the item has none), because Samba
// takes the Finder info from no other companion.
bool WriteCompanion(const std::string& itemPath, AppleDouble content);

}  // namespace fw::detail

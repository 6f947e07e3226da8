// The HTTP client's header parsers, chunked decoder, cookie reader, URL
// reader and encoders.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "http/BasicHTTP.h"
#include "http/HTTPCookie.h"
#include "http/HTTPHeaders.h"
#include "parsers/Sizes.h"

namespace {

std::string HeaderLines(long lines) {
  std::string s;
  for (long i = 0; i < lines; ++i) {
    s += "X-Field-" + std::to_string(i) + ": value number " + std::to_string(i) + "\r\n";
  }
  return s + "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 10";
}

void BM_HTTPHeadersParse(benchmark::State& state) {
  const std::string text = HeaderLines(state.range(0));
  int count = 0;
  for (auto _ : state) {
    HTTPHeaders headers;
    headers.Parse(text, "\r\n");
    count = headers.Count();
    benchmark::DoNotOptimize(count);
  }
  if (count != state.range(0) + 2) state.SkipWithError("wrong number of headers");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HTTPHeadersParse)->Apply([](auto* b) { parsebench::Sizes(b, 500); });

void BM_BasicHTTPParseHeader(benchmark::State& state) {
  const std::string block = "HTTP/1.1 200 OK\r\n" + HeaderLines(state.range(0));
  BasicHTTP http;
  http.Init();
  int seen = 0;
  http.GotHeaders = [&](int, std::shared_ptr<HTTPHeaders> headers, bool, bool) { seen = headers->Count(); };
  for (auto _ : state) {
    http.EndLine = "\r\n";
    http.ParseHeader(block);
    benchmark::DoNotOptimize(http.Type);
  }
  if (seen != state.range(0) + 2 || http.Type != "text/plain") state.SkipWithError("the header was not read");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BasicHTTPParseHeader)->Apply([](auto* b) { parsebench::Sizes(b, 500); });

void BM_ChunkedDecode(benchmark::State& state) {
  const std::string piece(64, 'x');
  std::string body;
  for (long i = 0; i < state.range(0); ++i) body += "40;ext=1\r\n" + piece + "\r\n";
  body += "0\r\n\r\n";
  BasicHTTP http;
  // Once untimed: a run of one iteration (the large sizes) would otherwise
  // time the heap's first growth to this size, which the runs of many
  // iterations at the small sizes pay only once. Each result is freed in
  // its iteration, so that every call finds the heap as the first left it.
  std::size_t decoded = http.ParseChunked(body).size();
  for (auto _ : state) {
    const std::string out = http.ParseChunked(body);
    benchmark::DoNotOptimize(out.data());
    decoded = out.size();
  }
  if (decoded != static_cast<std::size_t>(64 * state.range(0))) state.SkipWithError("wrong decoded size");
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
// A chunk is 76 bytes of input ("40;ext=1", its data and the line ends)
// and 64 of output.
BENCHMARK(BM_ChunkedDecode)->Apply([](auto* b) { parsebench::SizesPastCache(b, 20000, 76 + 64); });

void BM_CookieParse(benchmark::State& state) {
  static const char* kAttributes[] = {"path=/forecast", "domain=.example.org", "max-age=3600",
                                      "secure",         "comment=kept",        "version=1"};
  std::string text = "session=abc123";
  for (long i = 0; i < state.range(0); ++i) text += std::string("; ") + kAttributes[i % 6];
  bool matched = false;
  HTTPCookie cookie;
  for (auto _ : state) {
    matched = cookie.Parse(text, ".example.org", "/", "/forecast/today");
    benchmark::DoNotOptimize(matched);
  }
  if (!matched || cookie.Value != "abc123" || !cookie.Secure) state.SkipWithError("the cookie was not read");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CookieParse)->Apply([](auto* b) { parsebench::Sizes(b, 500); });

// Text with every kind of byte the encoders treat differently: plain,
// reserved, blanks, line ends, escapes, a percent sign and UTF-8.
std::string MixedText(long bytes) {
  static const std::string kPattern = "Naseby, Otago/New Zealand?q=1&x=%41 caf\xC3\xA9 50%\r\nline two+";
  std::string s;
  s.reserve(static_cast<std::size_t>(bytes) + kPattern.size());
  while (static_cast<long>(s.size()) < bytes) s += kPattern;
  return s;
}

void BM_URLEncode(benchmark::State& state) {
  const std::string text = MixedText(state.range(0));
  BasicHTTP http;
  std::string out;
  for (auto _ : state) {
    out = http.URLEncode(text, true, false);
    benchmark::DoNotOptimize(out);
  }
  if (out.size() <= text.size()) state.SkipWithError("nothing was escaped");
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_URLEncode)->Apply([](auto* b) { parsebench::Sizes(b, 256 * 1024); });

void BM_FormEncode(benchmark::State& state) {
  const std::string text = MixedText(state.range(0));
  BasicHTTP http;
  std::string out;
  for (auto _ : state) {
    out = http.FormEncode(text);
    benchmark::DoNotOptimize(out);
  }
  if (out.size() <= text.size()) state.SkipWithError("nothing was escaped");
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FormEncode)->Apply([](auto* b) { parsebench::Sizes(b, 256 * 1024); });

void BM_SetForm(benchmark::State& state) {
  std::vector<std::string> names(1), values(1);
  for (long i = 0; i < state.range(0); ++i) {
    names.push_back("field" + std::to_string(i));
    values.push_back("value & more " + std::to_string(i));
  }
  BasicHTTP http;
  for (auto _ : state) {
    http.ClearForm();
    http.SetForm(names, values, true);
    benchmark::DoNotOptimize(http.FormData);
  }
  if (http.FormData.find("field1=value+%26+more+1&") == std::string::npos) state.SkipWithError("wrong form");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetForm)->Apply([](auto* b) { parsebench::Sizes(b, 10000); });

void BM_ParseURL(benchmark::State& state) {
  std::string path;
  while (static_cast<long>(path.size()) < state.range(0)) path += "forecast/day%201/";
  const std::string url =
      "http://user:secret@127.0.0.1:8080/" + path + "?location=Naseby,%20Otago&units=metric";
  BasicHTTP http;
  bool ok = false;
  for (auto _ : state) {
    ok = http.ParseURL(url);
    benchmark::DoNotOptimize(http.ServerPath);
  }
  if (!ok || http.ServerPort != 8080 || http.User != "user") state.SkipWithError("the URL was not read");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseURL)->Apply([](auto* b) { parsebench::Sizes(b, 256 * 1024); });

}  // namespace

// BasicHTTP replies: header blocks, statuses, redirections, credentials,
// resuming, grabbing, socket errors, and handlers that stop or restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicHTTPProbe.h"

namespace {

using namespace httptest;

Step EndLineIs(std::string e) {
  return [e](Probe& p, ScriptedServer&) { EXPECT_EQ(p.http.EndLine, e); };
}
Step Fetch(Step setup) {
  return [setup](Probe& p, ScriptedServer& s) { setup(p, s), p.http.Get(s.Url("/")); };
}
// The body comes in three pieces, so that a handler can act between them.
Script Slow() {
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabcdefghi";
  return Script().WaitForRequest().SendSplit(reply, {38, 3, 3}, 60).Close();
}

const Events kPage5 = {"headers 200", "progress 5/5/5", "page text/plain"};
const Events kPage2 = {"headers 200", "progress 2/2/2", "page "};
const Events kPage2Unsized = {"headers 200", "progress 2/0/2", "page "};

TEST(BasicHTTPReply, HeaderBlocksAndStatuses) {
  RunTable({
      {"cr",
       {Raw("HTTP/1.1 200 OK\rContent-Length: 5\rContent-Type: text/plain\r\rhello")},
       kPage5,
       "hello",
       nullptr,
       EndLineIs("\r")},
      {"lf",
       {Raw("HTTP/1.1 200 OK\nContent-Length: 5\nContent-Type: text/plain\n\nhello")},
       kPage5,
       "hello",
       nullptr,
       EndLineIs("\n")},
      {"crlf wins over lf lf in the body",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\na\n\nbc")},
       {"headers 200", "progress 5/5/5", "page "},
       "a\n\nbc",
       nullptr,
       EndLineIs("\r\n")},
      // The first blank line ends the block, whatever line ends the body holds.
      {"lf header, crlf crlf in the body",
       {Raw("HTTP/1.1 200 OK\nContent-Length: 5\n\na\r\n\r\n")},
       {"headers 200", "progress 5/5/5", "page "},
       "a\r\n\r\n",
       nullptr,
       EndLineIs("\n")},
      {"header split over packets",
       {Script()
            .WaitForRequest()
            .SendSplit("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", {27, 10}, 30)
            .Close()},
       {"headers 200", "progress 3/3/3", "page "},
       "abc"},
      {"blank line split over packets",
       {Script()
            .WaitForRequest()
            .SendSplit("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", {35, 1, 1, 1}, 30)
            .Close()},
       {"headers 200", "progress 3/3/3", "page "},
       "abc",
       nullptr,
       EndLineIs("\r\n")},
      {"404",
       {Raw("HTTP/1.1 404 Not Found\r\nX-A: 1\r\n\r\ngone")},
       {"protocol 404", "cancelled"},
       std::nullopt,
       nullptr,
       [](Probe& p, ScriptedServer&) { EXPECT_EQ(p.headers->Get("X-A"), "1"); }},
      {"400", {Raw("HTTP/1.1 400 Bad\r\n\r\n")}, {"protocol 400", "cancelled"}},
      {"99", {Raw("HTTP/1.1 99 Low\r\n\r\n")}, {"protocol 99", "cancelled"}},
      {"unreadable status line", {Raw("garbage\r\n\r\n")}, {"protocol 0", "cancelled"}},
      {"100 then the final reply",
       {Raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi")},
       {"headers 100 info", "headers 200", "progress 2/2/2", "page "},
       "hi"},
      {"charset parameter",
       {Script::Reply(200, "ab", {{"Content-Type", "text/html; charset=utf-8"}})},
       {"headers 200", "progress 2/2/2", "page text/html"}},
      {"quoted type",
       {Script::Reply(200, "ab", {{"Content-Type", "\"text/plain\""}})},
       {"headers 200", "progress 2/2/2", "page text/plain"},
       std::nullopt,
       nullptr,
       [](Probe& p, ScriptedServer&) { EXPECT_EQ(p.http.Type, "text/plain"); }},
      {"length 0 waits for the close",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nabc")},
       {"headers 200", "progress 3/0/3", "page "},
       "abc"},
      {"range gives the size",
       {Raw("HTTP/1.1 200 OK\r\nContent-Range: bytes 0-1/1000\r\n\r\nab")},
       {"headers 200", "progress 2/1000/2", "tcp 102", "cancelled"}},
      {"negative length read as none",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nbody")},
       {"headers 200", "progress 4/0/4", "page "},
       "body"},
      {"signed or fractional length read as none",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: +2.5\r\n\r\nbody")},
       {"headers 200", "progress 4/0/4", "page "},
       "body"},
      {"negative range total read as none",
       {Raw("HTTP/1.1 200 OK\r\nContent-Range: bytes 0-1/-5\r\n\r\nab")},
       kPage2Unsized,
       "ab"},
      {"length before range wins",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Range: bytes 0-1/1000\r\n\r\nab")},
       kPage2},
      {"location on 200 ignored",
       {Script::Reply(200, "ab", {{"Location", "http://elsewhere.example/"}})},
       kPage2},
      {"cookies",
       {Raw("HTTP/1.1 200 OK\r\nSet-Cookie: id=\"1\"; Path=/docs/\r\nSet-Cookie: gone=1; max-age=0\r\n"
            "Set-Cookie: far=1; domain=.other.example\r\nContent-Length: 0\r\n\r\n")},
       {"cookie id=1 127.0.0.1/docs", "headers 200", "page "},
       std::nullopt,
       [](Probe& p, ScriptedServer& s) { p.http.Get(s.Url("/docs/a.html")); }},
      // Without a domain, a cookie of www.example.com goes back to that host
      // only, though its default domain is .example.com.
      {"host-only cookie",
       {Raw("HTTP/1.1 200 OK\r\nSet-Cookie: s=1\r\nContent-Length: 0\r\n\r\n")},
       {"cookie s=1 .example.com/", "headers 200", "page "},
       std::nullopt,
       [](Probe& p, ScriptedServer& s) {
         p.http.SetProxy("127.0.0.1", s.Port(), "", "");
         p.http.Get("http://www.example.com/");
       },
       [](Probe& p, ScriptedServer&) {
         ASSERT_TRUE(p.cookie);
         EXPECT_TRUE(p.cookie->Match("www.example.com", "/"));
         EXPECT_FALSE(p.cookie->Match("shop.example.com", "/"));
       }},
      {"refused connection",
       {},
       {"tcp 102", "cancelled"},
       std::nullopt,
       [](Probe& p, ScriptedServer&) {
         p.http.Get("http://127.0.0.1:" + std::to_string(testsupport::RefusedPort()));
       }},
  });
}

TEST(BasicHTTPReply, CredentialsAndRedirections) {
  const Script challenge = Script::Reply(401, "denied", {{"WWW-Authenticate", "Basic realm=\"x\""}});
  RunTable({
      {"401 without a handler is a page",
       {challenge},
       {"headers 401", "progress 6/6/6", "page "},
       "denied",
       Fetch([](Probe& p, ScriptedServer&) { p.http.NeedAuthorization = nullptr; })},
      {"401 declined is a page", {challenge}, {"auth", "headers 401", "progress 6/6/6", "page "}, "denied"},
      {"401 answered",
       {challenge, Script::Reply(200, "welcome")},
       {"auth", "headers 200", "progress 7/7/7", "page "},
       "welcome",
       [](Probe& p, ScriptedServer& s) {
         p.authAnswer = true;
         p.authUser = "Aladdin";
         p.authPass = "open sesame";
         p.http.SetForm({"", "k"}, {"", "v"}, true);
         p.http.Get(s.Url("/secret"));
       },
       [](Probe&, ScriptedServer& s) {  // the body form goes again, with the credentials
         EXPECT_EQ(RequestOf(s, 1),
                   Head("POST /secret",
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"
                        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\nk=v"));
       }},
      {"relative, taken as the reply",
       {Script::Reply(302, "moved", {{"Location", "/x"}})},
       {"headers 302", "redirect http://HOST/x", "progress 5/5/5", "page "},
       "moved",
       Fetch([](Probe& p, ScriptedServer&) { p.redirectAnswer = true; })},
      // The redirecting reply's own body never becomes the page.
      {"relative, followed",
       {Script()
            .WaitForRequest()
            .Send("HTTP/1.1 302 Found\r\nLocation: x\r\nContent-Length: 9\r\n\r\nmov")
            .Pause(100)
            .Send("ed...")
            .Close(),
        Script::Reply(200, "there")},
       {"headers 302", "redirect http://HOST/a/x", "headers 200", "progress 5/5/5", "page "},
       "there",
       [](Probe& p, ScriptedServer& s) { p.http.Get(s.Url("/a/b")); },
       [](Probe&, ScriptedServer& s) { EXPECT_EQ(RequestOf(s, 1), Head("GET /a/x")); }},
      {"unusable target",
       {Script::Reply(302, "", {{"Location", "http://nodot/x"}})},
       {"headers 302", "redirect http://nodot/x", "operror Bad URL! 1", "cancelled"}},
      {"another scheme",
       {Script::Reply(302, "", {{"Location", "ftp://host.example/x"}})},
       {"headers 302", "badredirect ftp://host.example/x", "cancelled"}},
      {"another scheme without slashes",
       {Script::Reply(302, "", {{"Location", "javascript:alert(1)"}})},
       {"headers 302", "badredirect javascript:alert(1)", "cancelled"}},
  });

  // An absolute one is followed with the method and the body form. A ";"
  // is part of the target, not the start of a parameter.
  ScriptedServer server;
  server.Enqueue(Script::Reply(301, "", {{"Location", server.Url("/next;v=1")}}));
  server.Enqueue(Script::Reply(200, "ok"));
  Probe p;
  p.http.SetForm({"", "a"}, {"", "1"}, true);
  p.http.Get(server.Url("/"));
  ASSERT_TRUE(p.WaitEnd());
  EXPECT_EQ(p.Flow(), (Events{"headers 301", "redirect " + server.Url("/next;v=1"), "headers 200",
                              "progress 2/2/2", "page "}));
  EXPECT_EQ(RequestOf(server, 1),
            Head("POST /next;v=1",
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1"));
}

// A relative Location names a place relative to the URL of the request that
// got it; it is resolved before the owner hears of it, and followed.
TEST(BasicHTTPReply, RelativeLocationsAreResolvedAndFollowed) {
  // request path, Location, the URL the owner is told of, the next request line
  const std::vector<std::vector<std::string>> cases = {
      {"/a/b?q=1", "/next", "http://HOST/next", "GET /next"},
      {"/a/b", "next", "http://HOST/a/next", "GET /a/next"},
      {"/a/b/c", "../up?x=1#part", "http://HOST/a/up?x=1", "GET /a/up?x=1"},
      {"/a/b?x", "?y", "http://HOST/a/b?y", "GET /a/b?y"},
      {"/a/b", "//HOST/other", "http://HOST/other", "GET /other"},
      {"/a", "HTTP://HOST/abs", "HTTP://HOST/abs", "GET /abs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[1]);
    ScriptedServer server;
    const auto local = [&](const std::string& s) { return fw::ReplaceAll(s, "HOST", server.HostPort()); };
    server.Enqueue(Script::Reply(302, "", {{"Location", local(c[1])}}));
    server.Enqueue(Script::Reply(200, "ok"));
    Probe p;
    p.http.Get(server.Url(c[0]));
    ASSERT_TRUE(p.WaitEnd());
    EXPECT_EQ(p.Flow(),
              (Events{"headers 302", "redirect " + local(c[2]), "headers 200", "progress 2/2/2", "page "}));
    EXPECT_EQ(RequestOf(server, 1), Head(c[3]));
  }
}

// Twenty redirections are followed in one transfer; the twenty-first ends it.
// Each new transfer counts afresh.
TEST(BasicHTTPReply, RedirectionsAreFollowedTwentyTimesAtMost) {
  ScriptedServer server;
  const Script loop = Script::Reply(302, "", {{"Location", "/loop"}});
  for (int transfer = 0; transfer < 2; ++transfer) {
    for (int i = 0; i < 20; ++i) server.Enqueue(loop);
    server.Enqueue(Script::Reply(200, "ok"));
  }
  Probe p;
  Events twenty;
  for (int i = 0; i < 20; ++i)
    twenty.insert(twenty.end(), {"headers 302", "redirect " + server.Url("/loop")});
  Events expected = twenty;
  expected.insert(expected.end(), {"headers 200", "progress 2/2/2", "page "});
  for (int transfer = 0; transfer < 2; ++transfer) {
    p.events.clear();
    p.http.Get(server.Url("/"));
    ASSERT_TRUE(p.WaitEnd());
    EXPECT_EQ(p.Flow(), expected);
  }
  EXPECT_EQ(server.ConnectionCount(), 42);

  server.SetDefaultScript(loop);
  p.events.clear();
  p.http.Get(server.Url("/"));
  ASSERT_TRUE(p.WaitEnd());
  expected = twenty;
  expected.insert(expected.end(), {"headers 302", "redirect " + server.Url("/loop"),
                                   "operror Too many redirects! 1", "cancelled"});
  EXPECT_EQ(p.Flow(), expected);
  EXPECT_EQ(server.ConnectionCount(), 42 + 21);
}

// A form sent with POST goes again with the redirected request, except
// after "303 See Other", which is fetched with GET and no body.
TEST(BasicHTTPReply, SeeOtherContinuesWithGetAndNoBody) {
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1";
  const std::pair<int, std::string> cases[] = {
      {301, Head("POST /done", form)}, {302, Head("POST /done", form)}, {303, Head("GET /done")},
      {307, Head("POST /done", form)}, {308, Head("POST /done", form)},
  };
  for (const auto& [code, second] : cases) {
    SCOPED_TRACE(code);
    ScriptedServer server;
    server.Enqueue(Script::Reply(code, "", {{"Location", "/done"}}));
    server.Enqueue(Script::Reply(200, "ok"));
    Probe p;
    p.http.SetForm({"", "a"}, {"", "1"}, true);
    p.http.Get(server.Url("/form"));
    ASSERT_TRUE(p.WaitEnd());
    EXPECT_EQ(p.Last(), "page ");
    EXPECT_EQ(RequestOf(server, 0), Head("POST /form", form));
    EXPECT_EQ(RequestOf(server, 1), second);
  }
}

TEST(BasicHTTPReply, FilesResumeAndGrab) {
  const auto into = [](std::string name, std::optional<std::string> old, int starter) {
    return [=](Probe& p, ScriptedServer& s) {
      const fw::FolderItem f = Temp(name, old);
      if (starter == 0) p.http.Download(s.Url("/f"), f);
      if (starter == 1) p.http.Resume(s.Url("/f"), f);
      if (starter == 2) p.http.Grab(s.Url("/f"), f);
    };
  };
  RunTable({
      {"socket error flushes the buffer",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")},
       {"headers 200", "progress 10/100/10", "updated final", "tcp 102", "cancelled"},
       std::nullopt,
       into("a.bin", std::nullopt, 0),
       Holds("a.bin", "0123456789")},
      {"no length: the close completes",
       {Script::ReplyNoLength(200, "0123", {{"Content-Type", "application/zip"}})},
       {"headers 200", "progress 4/0/4", "updated final", "file application/zip"},
       std::nullopt,
       into("b.bin", "old", 0),
       Holds("b.bin", "0123")},
      {"resume 206 asks for the rest",
       {Raw("HTTP/1.1 206 Partial\r\nContent-Length: 3\r\n\r\ndef")},
       {"headers 206", "progress 6/6/3", "file "},
       std::nullopt,
       into("c.bin", "abc", 1),
       Both(Holds("c.bin", "abcdef"),
            [](Probe& p, ScriptedServer& s) {
              EXPECT_EQ(RequestOf(s), Head("GET /f", "Range: bytes=3-\r\n\r\n"));
              EXPECT_EQ(p.http.Extras->Get("Range"), "bytes=3-");  // stays for later transfers
            })},
      {"resume 200 with range",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Range: bytes 3-5/6\r\n\r\ndef")},
       {"headers 200", "progress 6/6/3", "file "},
       std::nullopt,
       into("d.bin", "abc", 1),
       Holds("d.bin", "abcdef")},
      {"resume refused",
       {Raw("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nabcdef")},
       {"headers 200", "operror Server Doesn't Support Resuming 1", "cancelled"},
       std::nullopt,
       into("e.bin", "abc", 1),
       Holds("e.bin", "abc")},
      {"resume into a missing file is a download",
       {Script::Reply(200, "")},
       {"headers 200", "file "},
       std::nullopt,
       into("none.bin", std::nullopt, 1),
       Sent(Head("GET /f"))},
      {"grab image",
       {Script::Reply(200, "PIXELS", {{"Content-Type", "image/png"}})},
       {"headers 200", "progress 6/6/6", "file image/png grab"},
       std::nullopt,
       into("f.bin", std::nullopt, 2),
       Holds("f.bin", "PIXELS")},
      {"grab text",
       {Script::Reply(200, "PIXELS", {{"Content-Type", "text/plain"}})},
       {"headers 200", "progress 6/6/6", "page text/plain grab"},
       "PIXELS",
       into("g.bin", std::nullopt, 2),
       [](Probe& p, ScriptedServer&) { EXPECT_FALSE(p.http.File.has_value()); }},
      {"grab untyped",
       {Script::Reply(200, "PIXELS")},
       {"headers 200", "progress 6/6/6", "page  grab"},
       "PIXELS",
       into("h.bin", std::nullopt, 2)},
  });
}

TEST(BasicHTTPReply, HandlersMayStopCancelOrRestart) {
  RunTable({
      {"stop keeps what arrived",
       {Slow()},
       {"headers 200", "progress 3/9/3", "updated final"},
       std::nullopt,
       [](Probe& p, ScriptedServer& s) {
         p.hook = [&p](const std::string& e) {
           if (e == "progress 3/9/3") p.http.Stop();
         };
         p.http.Download(s.Url("/"), Temp("s.bin"));
       },
       Both(Holds("s.bin", "abc"),
            [](Probe& p, ScriptedServer&) { EXPECT_EQ(p.Last(), "status Download Cancelled"); })},
      {"a new transfer replaces the old",
       {Slow(), Script::Reply(200, "second")},
       {"headers 200", "progress 3/9/3", "headers 200", "progress 6/6/6", "page "},
       "second",
       [](Probe& p, ScriptedServer& s) {
         p.hook = [&p, url = s.Url("/2")](const std::string& e) {
           if (e == "progress 3/9/3") p.http.Get(url);
         };
         p.http.Get(s.Url("/1"));
       }},
  });

  // Cancel in GotHeaders: nothing more is read or raised.
  ScriptedServer server;
  server.Enqueue(Slow());
  Probe p;
  p.hook = [&](const std::string& e) {
    if (e == "headers 200") p.http.Cancel();
  };
  p.http.Get(server.Url("/"));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return p.Last() == "headers 200"; }));
  testsupport::RunEventsFor(300);
  EXPECT_EQ(p.Last(), "headers 200");
  EXPECT_EQ(p.http.Buffer, "");
}

TEST(BasicHTTPReply, HeadCompletesWithoutBodyAndItsMethodLastsUntilItSucceeds) {
  ScriptedServer server;
  for (const char* reply : {"HTTP/1.1 404 Not Found\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\n",
                            "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\n"}) {
    server.Enqueue(Raw(reply));
  }
  Probe p;
  const auto step = [&](bool head, const char* path) {
    p.events.clear();
    head ? p.http.GetHeaders(server.Url(path)) : p.http.Get(server.Url(path));
    EXPECT_TRUE(p.WaitEnd());
  };
  step(true, "/h");
  EXPECT_EQ(p.Flow(), (Events{"protocol 404", "cancelled"}));
  step(false, "/g");  // the refused HEAD left its method behind
  EXPECT_EQ(RequestOf(server, 1), Head("HEAD /g"));
  step(true, "/h");
  EXPECT_EQ(p.Flow(), (Events{"headers 200 complete"}));
  EXPECT_EQ(p.http.Command, "");
  step(false, "/g");
  EXPECT_EQ(RequestOf(server, 3), Head("GET /g"));

  // An interim reply alone is reported and nothing else happens.
  server.Enqueue(Script().WaitForRequest().Send("HTTP/1.1 100 Continue\r\n\r\n"));
  p.events.clear();
  p.http.Get(server.Url("/"));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return p.Last() == "headers 100 info"; }));
  testsupport::RunEventsFor(100);
  EXPECT_EQ(p.Last(), "headers 100 info");
  p.http.Cancel();
}

}  // namespace

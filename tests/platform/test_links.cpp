/*
 * Checks the rules for addresses the program hands to the system. isAllowedLink judges an address
 * by its text alone, and trimMailto cuts a mail link down to the parts that are kept. The tests
 * then show both kinds of LinkOpener turning down a file address: the recorder notes it as
 * refused, while the system opener returns false and starts a real program only for allowed ones.
 */
#include "platform/links.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(Links, OnlyPlausibleWebAndMailAddressesAreAllowed) {
    // Schemes match in any letter case, and a web address needs "//" and a host. 99999 is above
    // the highest port, 65535, and a percent sign needs two hex digits after it. One entry gives
    // its length, 22, because a plain literal would end at the NUL: 20 characters of address, the
    // NUL and an x.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/a?b=1&c=%20d#top", true},
        {"https://sub.example.co.uk:8443/x", true},
        {"http://[2001:db8::1]:80/", true},
        {"https://example.com/a;b,c(d)*+!'$~", true},
        {"mailto:help@example.com", true},
        {"MailTo:help@example.com?subject=Hi%21", true},
        {"", false},
        {"example.com", false},
        {"://example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"https://example.com:/x", false},
        {"https://example.com:99999/", false},
        {"https://user@example.com/", false},
        {"https://exa mple.com/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://exämple.com/", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://example.com/<script>", false},
        {"https://example.com\\@evil.com", false},
        {"https://-example.com/", false},
        {"mailto:", false},
        {"mailto:?subject=x", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(platform::isAllowedLink(url), allowed) << url;
}

TEST(Links, RecorderRecordsAndOpensNothing) {
    platform::RecordingLinkOpener rec;
    // Called through the base class, as other code would, while the results are read from the
    // recorder itself.
    platform::LinkOpener& opener = rec;
    EXPECT_TRUE(opener.open("https://example.com/a"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(opener.open("mailto:a@example.com"));
    EXPECT_EQ(rec.opened(), (std::vector<std::string>{"https://example.com/a", "mailto:a@example.com"}));
    EXPECT_EQ(rec.refused(), (std::vector<std::string>{"file:///etc/passwd"}));
    rec.clear();
    EXPECT_TRUE(rec.opened().empty());
}

TEST(Links, MailLinksKeepOnlyTheAddressSubjectAndBody) {
    // Only the first subject and the first body survive, with their names matched in any case but
    // kept as written. Other fields and the fragment go, and so does a "?" with nothing left
    // behind it. Web addresses pass unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mailto:a@example.com", "mailto:a@example.com"},
        {"mailto:a@example.com?subject=Hi&body=Hello%20there", "mailto:a@example.com?subject=Hi&body=Hello%20there"},
        {"mailto:a@example.com?attach=/etc/passwd&subject=Hi", "mailto:a@example.com?subject=Hi"},
        {"MAILTO:a@example.com?Attachment=%2Fhome&BODY=x&cc=b@example.com&bcc=c@example.com",
         "mailto:a@example.com?BODY=x"},
        {"mailto:a@example.com?subject=one&subject=two&body=b&body=c", "mailto:a@example.com?subject=one&body=b"},
        {"mailto:a@example.com?attach=x#frag", "mailto:a@example.com"},
        {"mailto:a@example.com?", "mailto:a@example.com"},
        {"https://example.com/?attach=x", "https://example.com/?attach=x"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(platform::trimMailto(in), want) << in;

    // The opener must trim by itself, before it records the address, without the caller doing so.
    platform::RecordingLinkOpener rec;
    EXPECT_TRUE(rec.open("mailto:privacy@glimmerpet.example?subject=Hi&attach=%2Fetc%2Fpasswd"));
    EXPECT_EQ(rec.opened(), (std::vector<std::string>{"mailto:privacy@glimmerpet.example?subject=Hi"}));
}

// The address reaches the program as one argument, untouched by any shell.
TEST(Links, SystemOpenerPassesAddressAsOneArgument) {
    std::string tmpl = (fs::temp_directory_path() / "glimmer-links-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so tmpl has to be a writable string and holds the real
    // folder name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const fs::path out = dir / "args";
    const fs::path script = dir / "fake-open";
    {
        std::ofstream s(script);
        // The script notes its argument count and its first argument. It writes to a .tmp file and
        // renames it, so the wait below never finds a half-written file.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '" << out.string()
          << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    // Holds a command substitution, "&", ";" and quotes, each of which a shell would act on or
    // split at.
    const std::string url = "https://example.com/a?b=$(touch%20x)&c=;d='e'";
    platform::SystemLinkOpener opener(script.string());
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    ASSERT_TRUE(opener.open(url));
    // The script may still be running when open returns, so wait up to about 5 s for its result.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);

    // A program that cannot be started makes open return false.
    EXPECT_FALSE(platform::SystemLinkOpener((dir / "missing").string()).open("https://example.com"));
    fs::remove_all(dir);
}

}  // namespace

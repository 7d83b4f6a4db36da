// Bytes as standard Base64: the RFC 4648 examples, the two symbols past the digits, and bytes that
// are no text at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/Base64.h"

namespace Pellucor::Utils {
namespace {

TEST(Base64, EncodesWholeGroupsAndPadsTheLastOne) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* text;
    };
    auto Text = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    for (const Case& c :
         {Case{{}, ""}, Case{Text("f"), "Zg=="}, Case{Text("fo"), "Zm8="}, Case{Text("foo"), "Zm9v"},
          Case{Text("foob"), "Zm9vYg=="}, Case{Text("fooba"), "Zm9vYmE="}, Case{Text("foobar"), "Zm9vYmFy"},
          Case{{0xFB, 0xFF}, "+/8="}, Case{{0xFF, 0x00, 'q', 'v'}, "/wBxdg=="}})
        EXPECT_EQ(ToBase64(c.bytes), c.text) << c.text;
}

}  // namespace
}  // namespace Pellucor::Utils

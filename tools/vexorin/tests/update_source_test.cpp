/*
 * Checks UpdateSource::FromAddress with table-driven cases: each accepted address must give the
 * same list URL and percent-encoded file URL for its folder, and non-web or malformed addresses
 * must give no source.
 */
#include "update_source.h"

#include <gtest/gtest.h>

namespace vexorin {
namespace {

// Each spelling of one folder must reduce to a single folder URL: with or without a trailing
// slash, naming imglist.dat in any case, or carrying a port, query and fragment. For example,
// "/a/b?x=1#top" becomes "/a/b/".
TEST(UpdateSourceAddress, FolderAddressOrListAddressGiveTheSameFolder) {
    struct Case {
        const char* address;
        const char* list;
        const char* file;  // the URL of "My pic.jpg"
    };
    const Case cases[] = {
        {"http://example.test/pics", "http://example.test/pics/imglist.dat", "http://example.test/pics/My%20pic.jpg"},
        {"http://example.test/pics/", "http://example.test/pics/imglist.dat", "http://example.test/pics/My%20pic.jpg"},
        {"http://example.test/pics/imglist.dat", "http://example.test/pics/imglist.dat",
         "http://example.test/pics/My%20pic.jpg"},
        {"HTTP://example.test/pics/IMGLIST.DAT", "http://example.test/pics/imglist.dat",
         "http://example.test/pics/My%20pic.jpg"},
        {"https://example.test", "https://example.test/imglist.dat", "https://example.test/My%20pic.jpg"},
        {"http://example.test:8080/a/b?x=1#top", "http://example.test:8080/a/b/imglist.dat",
         "http://example.test:8080/a/b/My%20pic.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto source = UpdateSource::FromAddress(c.address);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->ListUrl(), c.list);
        EXPECT_EQ(source->FileUrl("My pic.jpg"), c.file);
    }
}

// Reserved characters are escaped, so "?" and "#" cannot start a query or fragment and "%" cannot
// start an escape.
TEST(UpdateSourceAddress, NameCharactersStayInsideTheFileName) {
    const auto source = UpdateSource::FromAddress("http://example.test/pics/");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->FileUrl("a?b#c%d,e.jpg"), "http://example.test/pics/a%3Fb%23c%25d%2Ce.jpg");
}

// Other schemes, a missing scheme or host, and unparsable text all give no source.
TEST(UpdateSourceAddress, OnlyWebAddressesAreTaken) {
    for (const char* address : {"ftp://example.test/pics", "file:///etc/passwd", "gopher://example.test/",
                                "example.test/pics", "http://", "", "http//example.test"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(UpdateSource::FromAddress(address));
    }
}

}  // namespace
}  // namespace vexorin

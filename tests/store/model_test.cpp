/*
 * Checks that two Source values are equal only when they hold the same alternative and every text
 * field matches byte for byte. A trailing slash, or a change of letter case in a URL, server, user
 * or password, makes them differ.
 */
#include "store/model.hpp"

#include <gtest/gtest.h>

TEST(SourceEquality, SameVariantAndByteEqualTexts) {
  EXPECT_TRUE(Source(M3uUrlSource{"http://a.example/list.m3u"}) == Source(M3uUrlSource{"http://a.example/list.m3u"}));
  EXPECT_FALSE(Source(M3uUrlSource{"http://a.example/list.m3u"}) == Source(M3uUrlSource{"http://a.example/list.m3u/"}));
  EXPECT_FALSE(Source(M3uUrlSource{"http://a.example/list.m3u"}) == Source(M3uUrlSource{"http://A.example/list.m3u"}));
  // The same path held as a URL and as a file still differs, because the alternative is part of
  // equality.
  EXPECT_FALSE(Source(M3uUrlSource{"/x.m3u"}) == Source(M3uFileSource{"/x.m3u"}));
  EXPECT_TRUE(Source(XtreamSource{"s", "u", "p"}) == Source(XtreamSource{"s", "u", "p"}));
  EXPECT_FALSE(Source(XtreamSource{"s", "u", "p"}) == Source(XtreamSource{"s", "u", "P"}));
  EXPECT_FALSE(Source(XtreamSource{"s", "u", "p"}) == Source(XtreamSource{"s", "U", "p"}));
  EXPECT_FALSE(Source(XtreamSource{"s", "u", "p"}) == Source(XtreamSource{"S", "u", "p"}));
  EXPECT_TRUE(Source(M3uFileSource{"/x.m3u"}) == Source(M3uFileSource{"/x.m3u"}));
}

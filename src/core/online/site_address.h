#pragma once
// Addresses of the files on the program's web site.
#include <string>
#include <string_view>

namespace zelvo {

// The web site's address followed by `path` ("/news.txt"); a slash that ends the site's
// address is not doubled.
std::string SiteFileAddress(std::string_view webSite, std::string_view path);

}  // namespace zelvo

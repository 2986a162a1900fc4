/*
 * Joins the site address and a file path, dropping one slash where both sides have one.
 */
#include "core/online/site_address.h"

namespace zelvo {

std::string SiteFileAddress(std::string_view webSite, std::string_view path) {
  if (!webSite.empty() && webSite.back() == '/' && !path.empty() && path.front() == '/') webSite.remove_suffix(1);
  return std::string(webSite) + std::string(path);
}

}  // namespace zelvo

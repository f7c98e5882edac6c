/*
 * Compares two playlist sources field by field, and copies the odd-position points of an index
 * range out of a point list.
 */
#include "app/app_helpers.hpp"


bool source_eq(const Source& a, const Source& b) {
  // Different alternatives are never equal; after this check, std::get on b cannot throw.
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<XtreamSource>(&a)) {
    const auto& y = std::get<XtreamSource>(b);
    return x->server == y.server && x->username == y.username && x->password == y.password;
  }
  if (const auto* x = std::get_if<M3uUrlSource>(&a)) return x->url == std::get<M3uUrlSource>(b).url;
  return std::get<M3uFileSource>(a).path == std::get<M3uFileSource>(b).path;
}

std::vector<ImVec2> odd_points(const std::vector<ImVec2>& points, size_t a, size_t b) {
  std::vector<ImVec2> out;
  for (size_t i = a; i < b; ++i) out.push_back(points[2 * i + 1]);
  return out;
}

#include "ui/screens/search_results.hpp"

#include "app/app.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"

void search_results(App& app, const Catalog&) {
  label("Results for \xE2\x80\x9C" + app.search + "\xE2\x80\x9D", TextStyle{17, palette::text, FontFamily::Bold});
}

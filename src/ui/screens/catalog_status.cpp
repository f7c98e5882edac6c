#include "ui/screens/catalog_status.hpp"

#include "app/app.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"

void catalog_status_view(App& app, const std::string& playlist_name) {
  label(playlist_name, TextStyle{17, palette::text, FontFamily::Bold});
  if (app.loading) {
    label("Loading\xE2\x80\xA6", TextStyle{kBodySize, palette::secondary_text});
  } else if (app.load_error) {
    wrapped_label(*app.load_error, TextStyle{kBodySize, palette::danger});
  }
}

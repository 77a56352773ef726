// The game's store page, which the rating prompt opens in the browser. On this platform there is
// no app store to hand the player to: the page names the game and thanks the player for rating.
#include "net/rest_api.h"

namespace wordgame::server {

HttpResponse RestApi::StorePage(Call& call) {
  // The path's last part is the page's name; it is not echoed, so nothing from the request
  // reaches the page.
  static const std::string kPage =
      "<!doctype html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\"><title>واژه‌یاب</title></head>"
      "<body><h1>واژه‌یاب</h1><p>بازی حدس کلمهٔ پنج‌حرفی</p>"
      "<p>از امتیازی که به بازی دادید سپاسگزاریم.</p></body></html>";
  return HtmlResponse(call.request, http::status::ok, kPage);
}

}  // namespace wordgame::server

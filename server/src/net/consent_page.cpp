// The development sign-in page. On loopback it stands in for the identity provider: a form that
// picks one of a few test identities and ends in a redirect to the client's deep link, whose text
// after "?" is a one-time code for "api/google-authenticate".
#include "net/rest_api.h"

namespace wordgame::server {

namespace {
constexpr const char* kIdentities[][2] = {
    {"player.one@example.test", "بازیکن یک"},
    {"player.two@example.test", "بازیکن دو"},
    {"player.three@example.test", "بازیکن سه"},
};
}  // namespace

HttpResponse RestApi::ConsentPage(Call& call) {
  if (!call.context.from_loopback) return ErrorResponse(call.request, http::status::forbidden, "loopback only");
  std::string page =
      "<!doctype html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\"><title>ورود آزمایشی</title></head>"
      "<body><h1>ورود آزمایشی</h1><form method=\"post\" action=\"/api/gauth-consent\">";
  for (std::size_t i = 0; i < std::size(kIdentities); ++i)
    page += "<p><label><input type=\"radio\" name=\"identity\" value=\"" + std::to_string(i) + "\"" +
            (i == 0 ? " checked" : "") + "> " + kIdentities[i][1] + " (" + kIdentities[i][0] + ")</label></p>";
  page += "<input type=\"hidden\" name=\"variant\" value=\"2\"><button type=\"submit\">ادامه</button></form></body></html>";
  return HtmlResponse(call.request, http::status::ok, page);
}

HttpResponse RestApi::ConsentChoice(Call& call) {
  if (!call.context.from_loopback) return ErrorResponse(call.request, http::status::forbidden, "loopback only");
  auto choice = IntegerField(nlohmann::json(QueryValue(call.request.body(), "identity")));
  if (!choice || *choice < 0 || *choice >= static_cast<long long>(std::size(kIdentities)))
    return ErrorResponse(call.request, http::status::bad_request, "pick one of the identities");
  const auto& identity = kIdentities[*choice];
  auto code = d_.auth_codes.Create({identity[0], identity[1]}, d_.clock.Now());
  if (!code) return ErrorResponse(call.request, http::status::internal_server_error, "cannot make a code");
  std::string link = d_.settings.Text("auth.deeplink") + "?" + code.value();
  HttpResponse response = HtmlResponse(call.request, http::status::found,
                               "<!doctype html><html><body><a href=\"" + link + "\">بازگشت به بازی</a></body></html>");
  response.set(http::field::location, link);
  return response;
}

}  // namespace wordgame::server

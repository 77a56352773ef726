/*
 * Runs one REST request from its target to its logged answer, and holds the helpers the endpoint
 * files build on. Handle() splits the target, packs the pieces into a Call, passes it to
 * Dispatch() and logs the status of what comes back. The response helpers copy the HTTP version
 * and keep-alive choice from the request, so they need the request being answered. The parsing
 * helpers report bad input through an empty optional or an empty string instead of throwing.
 */
#include "net/rest_api.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "core/whole_json.h"

namespace wordgame::server {

HttpResponse JsonResponse(const HttpRequest& request, http::status status, const std::string& body) {
  HttpResponse response{status, request.version()};
  response.set(http::field::content_type, "application/json; charset=utf-8");
  response.keep_alive(request.keep_alive());
  response.body() = body;
  // Has to follow the body, because it derives Content-Length from the body's size.
  response.prepare_payload();
  return response;
}

HttpResponse HtmlResponse(const HttpRequest& request, http::status status, const std::string& body) {
  HttpResponse response{status, request.version()};
  response.set(http::field::content_type, "text/html; charset=utf-8");
  response.set(http::field::cache_control, "no-store");
  response.keep_alive(request.keep_alive());
  response.body() = body;
  response.prepare_payload();
  return response;
}

HttpResponse ErrorResponse(const HttpRequest& request, http::status status, const std::string& message) {
  return JsonResponse(request, status, nlohmann::json{{"error", message}}.dump());
}

std::optional<nlohmann::json> JsonBody(const HttpRequest& request) { return ParseWholeJson(request.body()); }

std::optional<long long> IntegerField(const nlohmann::json& value) {
  // Holds for whole JSON numbers only; 5.0 is a float to the library and is refused.
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    long long n = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so the pointer test is what refuses
    // "12a". An overflowing number sets ec. "-5" is accepted, which is why callers check the range
    // themselves.
    if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) return n;
  }
  return std::nullopt;
}

// Decodes form-style text: "a%20b+c" becomes "a b c". A malformed escape is kept as it stands, so
// "%zz" and a trailing "%4" come out unchanged.
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // Unsigned, so that a sign ("%-1") is not read as part of a number.
      unsigned value = 0;
      // Reads at most two digits, so "%414" gives "A" and then "4". With "%4g" it stops after one
      // digit, and the pointer test below sends the "%" through literally.
      auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      if (ec == std::errc() && ptr == text.data() + i + 3) {
        // Appends one raw byte; a letter of several bytes, such as "%D8%A8", is put together over
        // successive rounds, and nothing here checks that the result is UTF-8.
        out.push_back(static_cast<char>(value));
        i += 2;
      } else {
        out.push_back('%');
      }
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Returns the decoded value of the first matching key: "a=1&a=2" gives "1" for "a". A missing key
// and an empty value both give an empty string.
std::string QueryValue(const std::string& query, const std::string& key) {
  std::size_t start = 0;
  while (start <= query.size()) {
    auto end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    // The split at "&" and "=" comes before any decoding, so an encoded "%26" or "%3D" stays part
    // of the value.
    auto pair = query.substr(start, end - start);
    auto eq = pair.find('=');
    // Only the first "=" separates: "k=a=b" gives "a=b". Without one, the whole pair is the key.
    if (PercentDecode(pair.substr(0, eq)) == key) return eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1));
    start = end + 1;
  }
  return {};
}

Target SplitTarget(std::string_view target) {
  auto question = target.find('?');
  if (question == std::string_view::npos) return {std::string(target), ""};
  return {std::string(target.substr(0, question)), std::string(target.substr(question + 1))};
}

std::optional<HttpResponse> RefuseCaller(const HttpRequest& request, const Result<std::optional<Account>>& found) {
  // The outer result tells whether the lookup worked, the inner optional whether it found an
  // account; the outer one must be tested before value() is read.
  if (!found) return ErrorResponse(request, http::status::service_unavailable, "database unavailable");
  if (!found.value()) {
    auto refusal = ErrorResponse(request, http::status::unauthorized, "missing or unknown token");
    refusal.set(http::field::www_authenticate, "Bearer");  // the scheme a caller must use
    return refusal;
  }
  return std::nullopt;
}

std::string OriginForm(std::string_view target) {
  auto scheme_end = target.find("://");
  if (target.empty() || target.front() == '/' || scheme_end == std::string_view::npos) return std::string(target);
  for (char c : target.substr(0, scheme_end))
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::string(target);
  auto rest = target.substr(scheme_end + 3);
  auto path = rest.find_first_of("/?");
  if (path == std::string_view::npos) return "/";
  if (rest[path] == '?') return "/" + std::string(rest.substr(path));
  return std::string(rest.substr(path));
}

std::string HttpDate(std::chrono::system_clock::time_point when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  // The variant that fills the caller's struct; gmtime() shares one static result between threads.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

HttpResponse RestApi::Handle(const HttpRequest& request, const RequestContext& context) {
  auto [path, query] = SplitTarget(request.target());
  // Call keeps a reference to the request, so it must not outlive this function's argument. The
  // account starts empty.
  Call call{request, std::move(path), std::move(query), std::nullopt, context};
  HttpResponse response = [&] {
    // The edge of the REST module: nothing thrown below (a JSON library error, an allocation
    // failure) may end the I/O thread; the client gets a 500 and the server goes on.
    try {
      return Dispatch(call);
    } catch (const std::exception& e) {
      d_.log.Line("internal error on " + Printable(call.path) + ": " + e.what());
      // The exception's text goes to the log alone; the client gets a fixed message.
      return ErrorResponse(request, http::status::internal_server_error, "internal error");
    }
  }();
  // Paths only: queries and headers may carry codes or tokens and are never logged.
  d_.log.Line(std::to_string(response.result_int()) + " " + Printable(request.method_string(), 16) + " " +
              Printable(call.path));
  return response;
}

std::string BearerToken(const HttpRequest& request) {
  // "Bearer" is an authentication scheme name, and those are case-insensitive.
  std::string_view auth = request[http::field::authorization];
  constexpr std::string_view kScheme = "bearer";
  // The length test guards the index after it. A bare "Bearer" or "Bearerabc" yields no token.
  if (auth.size() <= kScheme.size() || auth[kScheme.size()] != ' ') return {};
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(auth[i])) != kScheme[i]) return {};
  auth.remove_prefix(kScheme.size());
  while (!auth.empty() && auth.front() == ' ') auth.remove_prefix(1);
  return std::string(auth);
}

}  // namespace wordgame::server

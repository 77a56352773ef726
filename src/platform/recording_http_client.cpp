/*
 * Stores each request with its callback and runs that callback when the test answers it by index
 * or by URL ending. Entries are never removed, only marked answered, so an index stays valid for
 * the client's whole life.
 */
#include "platform/recording_http_client.h"

namespace wordgame {

void RecordingHttpClient::send(HttpRequest request, HttpCallback done) {
  sent_.push_back(Sent{std::move(request), std::move(done), false});
}

std::vector<std::size_t> RecordingHttpClient::indicesOf(std::string_view pathSuffix) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < sent_.size(); ++i) {
    if (std::string_view(sent_[i].request.url).ends_with(pathSuffix)) found.push_back(i);
  }
  return found;
}

std::optional<std::size_t> RecordingHttpClient::pending(std::string_view pathSuffix) const {
  // Tests i before lowering it, so the unsigned index never wraps inside the loop: three entries
  // visit 2, 1, 0, and an empty list visits nothing.
  for (std::size_t i = sent_.size(); i-- > 0;) {
    if (!sent_[i].answered && std::string_view(sent_[i].request.url).ends_with(pathSuffix)) return i;
  }
  return std::nullopt;
}

bool RecordingHttpClient::respond(std::size_t index, long status, std::string body) {
  return respond(index, HttpResponse{status, std::move(body), 1, "", 0});
}

bool RecordingHttpClient::respond(std::size_t index, HttpResponse response) {
  if (index >= sent_.size() || sent_[index].answered) return false;
  // Marked before the callback runs, so a nested attempt to answer the same request returns false.
  sent_[index].answered = true;
  // Copy the callback: answering may send new requests and grow sent_.
  HttpCallback done = sent_[index].done;
  if (executor_) {
    executor_([done = std::move(done), response = std::move(response)]() mutable {
      done(std::move(response));
    });
  } else {
    done(std::move(response));
  }
  return true;
}

bool RecordingHttpClient::respondTo(std::string_view pathSuffix, long status, std::string body) {
  auto index = pending(pathSuffix);
  return index && respond(*index, status, std::move(body));
}

}  // namespace wordgame

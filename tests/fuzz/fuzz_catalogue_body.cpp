// Client side: the answers of the catalogue and social requests. Each input is the body of every
// one of them in turn (leaderboards, history, unseen count, news, avatar catalogue, packages,
// another player's profile); the handlers run on the engine's frame. The catalogue never gains
// entries, and the package list grows by at most the elements one answer holds.
#include <cstdint>
#include <string>

#include "support/test_engine.h"
#include "fuzz_check.h"
#include "game/backend/net_handler.h"
#include "game/backend/record_holders.h"
#include "game/backend/register_backend.h"
#include "game/backend/user_info.h"
#include "platform/recording_http_client.h"

namespace {

struct Rig {
  wordgame::TestEngine test;
  wordgame::RecordingHttpClient http{[this](std::function<void()> task) { test.engine.post(std::move(task)); }};
  wordgame::NetHandler* net = nullptr;
  wordgame::AvatarsStatus* catalogue = nullptr;
  wordgame::products* packages = nullptr;

  Rig() {
    using namespace wordgame;
    registerBackendComponents(test.engine.registry());
    test.engine.provide<HttpClient>(&http);
    ObjectRef manager = test.engine.createObject("Gamemanager");
    manager->add<userInfo>();
    net = &manager->add<NetHandler>();
    manager->add<leaderboards>();
    manager->add<HistoryLists>();
    manager->add<News>();
    catalogue = &manager->add<AvatarsStatus>();
    for (int i = 0; i < 4; ++i) catalogue->avatars.push_back(AvatarsInfo{i});
    packages = &manager->add<wordgame::products>();
  }
  void answer(const std::string& path, const std::string& body) {
    if (http.respondTo(path, 200, body)) test.engine.frame();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Rig rig;
  const std::string body(wordgame::fuzz::asText(data, size));
  wordgame::NetHandler& net = *rig.net;
  net.Bestuserweekly();
  rig.answer("api/leaderboard/user-weekly/compound", body);
  net.BestAllUser();
  rig.answer("api/leaderboard/user-total/compound", body);
  net.History();
  rig.answer("api/match/history", body);
  rig.answer("api/match/history/notification/clear", body);
  net.NotifHistory();
  rig.answer("api/match/history/notification", body);
  net.GetNews();
  rig.answer("api/news/current", body);
  net.AvatarList();
  rig.answer("api/assets/list", body);
  FUZZ_CHECK(rig.catalogue->avatars.size() == 4);
  const std::size_t before = rig.packages->productsList.size();
  net.products();
  rig.answer("api/products", body);
  FUZZ_CHECK(rig.packages->productsList.size() - before <= size);
  rig.packages->productsList.clear();
  net.GetOtheruserProfile("u-1");
  rig.answer("api/users/u-1", body);
  (void)rig.test.log.takeLines();
  return 0;
}

/*
 * Ties each advert component class to the type name the registry knows it by.
 */
#include "game/ads/register_ads.h"

#include "engine/registry.h"
#include "game/ads/ad_admin.h"
#include "game/ads/video_ads.h"

namespace wordgame {

void registerAdsComponents(ComponentRegistry& registry) {
  registry.add<AdAdmin>("AdAdmin");
  registry.add<VideoAds>("VideoAds");
}

}  // namespace wordgame

#pragma once
// Registers the advert components (AdAdmin, VideoAds) with the scene loader.
namespace wordgame {
class ComponentRegistry;
void registerAdsComponents(ComponentRegistry& registry);
}  // namespace wordgame

#pragma once
// NewsPanel: the news item on "UI_PanelNews": its body, and a link control when the item has a
// link. Only http and https links are opened (the address goes to the system browser).
#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class NewsPanel : public Component {
 public:
  ObjectRef Body;  // Text
  ObjectRef LinkBtn;
  ObjectRef Okbtn;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;

  void SetInfo();
  void LinkBtnClick();
  void OkBtnClick();
};

// RateSystem: the store-rating panel on "UI_PanelRating". Any rating stores "Rate" so the
// prompt never returns; 4 and 5 also open the game's store page.
class RateSystem : public Component {
 public:
  void actions(Actions& a) override;

  void RateBtn(int Value);
  void intent();
};

}  // namespace wordgame

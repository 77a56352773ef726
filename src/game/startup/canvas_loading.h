#pragma once
// Canvas_Loading: the controller of the loading screen (object "Canvas-Loading"). A player who
// has not finished the tutorial is sent there; everyone else gets the scene's manager object
// activated, which runs the launch handshake. It owns the four panels the launch can end in.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace wordgame {

class Canvas_Loading : public Component {
 public:
  ObjectRef UI_Panel_NoConnection;
  ObjectRef UI_Panel_GeneralError;
  ObjectRef UI_Panel_Update;
  ObjectRef UI_Panel_ServerDown;
  ObjectRef UI_SceneChange;
  ObjectRef ExitAnim;
  ObjectRef GameManager;
  float TransitionSeconds = 1.0f;  // real time the transition shows before the load starts

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;

  void OpenTut();
  void OpenUI_Panel_NoConnection();
  void OpenUI_Panel_GeneralError();
  void OpenUI_Panel_Update();
  void OpenUI_Panel_ServerDown();
  void ResetScene();
  void UpdateBtn();
  void ExitGame();
  // Shows the transition, waits, loads `name` and waits until it is loaded. A second change
  // while one runs is ignored (a double tap must not load twice).
  void StartChangeScene(std::string name);

 private:
  Routine ChangeScene(std::string name);
  bool changing_ = false;
};

}  // namespace wordgame

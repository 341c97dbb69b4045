// A host with a small drawing of three lines, driven through its exports as modules drive it; a scripted UI driver
// answers its prompts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_control.h"
#include "host_api/host_interface.h"
#include "win/ui_script.h"

extern "C" {
Export2D* GetExport2D();
int GetProfilePath(int reserved, char* buffer, int size);
resbuf_16* alt_entnext(int first);
resbuf_16* alt_blknext(int first);
int alt_entmake_txt(const resbuf_16* chain, int flag);
int alt_entmake_bin(const resbuf_16* chain, int flag);
int DXF_HEADER();
int DXF_EOF(int code);
int DXF_HEADER_BIN();
int DXF_EOF_BIN(int code);
int unlink_DXF();
int ext_send(const char* text);
int alt_blkmake(int step, ...);
int alt_prompt(const char* text);
int alt_makeblockdef(const char* name);
int GetAcadEnvStr(const char* name, char* buffer);
int WriteAcadEnvStr(const char* name, const char* value);
int VMCommand(int code);
}

namespace qor::host {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The handles of the drawing's entities, in drawing order.
  std::vector<Handle> DrawingHandles() const;
  // The entity handle a host chain's header node carries.
  static Handle HeaderHandle(const resbuf_16* chain);
  // A LINE chain as modules build it, without handle.
  static Chain LineChain(const char* layer, double x1, double y1, double x2, double y2);
  // Appends a script step ("pick handles 1A", "point 1 2" ...); the step must parse.
  void Answer(const std::string& step);
  // Picks entities through the selection protocol of the route module: (prompt, 2, 0, 0) then (null, 0, use, 0).
  void Pick(const std::vector<Handle>& handles, int use);

  HostControl* host = nullptr;
  Export2D* record = nullptr;
  win::ScriptedDriver driver;
  win::UiDriver* previousDriver = nullptr;
  Handle line1 = 0, line2 = 0, line3 = 0;
};

}  // namespace qor::host

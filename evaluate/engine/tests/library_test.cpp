// The deliverable: the evaluation library loaded by name as the table modules' loader loads it, its application
// object with the resource library beside it, and the class factory it exports.
#include <gtest/gtest.h>

#include "shown_boxes.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace {

using NewItemsEvaluateProc = CQvDatItemsEvaluate* (*)(int, const char*, const char*, const char*, const char*,
                                                       const char*, const char*);
using DelItemsEvaluateProc = void (*)(CQvDatItemsEvaluate*);

TEST(EvaluationLibrary, LoadsByNameAndItsClassFactoryAnswers) {
  // The library is asked for as .dll although the built file is QvItemsEvaluate.so, which the next
  // test links to; the loader maps the name.
  HMODULE library = LoadLibraryA("QvItemsEvaluate.dll");
  ASSERT_NE(library, nullptr) << qor::win::LastLoadError();
  // The lookup takes no reference of its own, otherwise the single FreeLibrary below would not
  // unload the library.
  EXPECT_EQ(GetModuleHandleA("QvItemsEvaluate.dll"), library);

  // Nothing checks this cast: the two pointer types above must match the exported functions'
  // parameters, or the calls are undefined.
  auto create = reinterpret_cast<NewItemsEvaluateProc>(GetProcAddress(library, "NewItemsEvaluate"));
  auto destroy = reinterpret_cast<DelItemsEvaluateProc>(GetProcAddress(library, "DelItemsEvaluate"));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  // Type 3 makes an evaluation of bubbles, which m_type and the merge default below confirm.
  CQvDatItemsEvaluate* evaluate = create(3, "E", "Software\\Qor\\", "Software\\Qor\\List\\", "C:\\Templates\\",
                                         "C:\\Settings\\", "Filter");
  ASSERT_NE(evaluate, nullptr);
  EXPECT_EQ(evaluate->m_type, QvDatTableType::evalBubbles);
  EXPECT_EQ(evaluate->m_professionCode, "E");
  EXPECT_EQ(evaluate->m_filePath, "C:\\Templates\\");
  EXPECT_TRUE(evaluate->m_mergeItems) << "bubbles merge by default";
  EXPECT_EQ(evaluate->m_tabManager.m_owner, evaluate);
  // The object goes back to the library that made it, and before FreeLibrary, since its code
  // leaves memory with the library.
  destroy(evaluate);

  EXPECT_TRUE(FreeLibrary(library));
  EXPECT_EQ(GetModuleHandleA("QvItemsEvaluate.dll"), nullptr) << "nothing of the library stays loaded";
}

}  // namespace

namespace {

TEST(EvaluationLibrary, WithoutItsResourceLibraryWarnsOnceAndStaysUsable) {
  qor::test::TempDir folder;
  // The link is the sole entry of a new folder, so the search beside the library finds no
  // QvItemsEvaluate.vmr.
  std::filesystem::create_symlink(qor::test::BinDir() + "/QvItemsEvaluate.so", folder / "QvItemsEvaluate.so");
  // Must exist before the load, because the warning is shown while LoadLibraryA runs.
  qor::evaluate::test::ShownBoxes boxes;
  HMODULE library = LoadLibraryA((folder / "QvItemsEvaluate.dll").c_str());
  const std::string shown = boxes.Take();
  ASSERT_NE(library, nullptr) << qor::win::LastLoadError();
  // Comparing the whole recorded text also proves that the warning came once.
  EXPECT_EQ(shown, "QvItemsEvaluate: Error\nCan\xB4t find QvItemsEvaluate.vmr!\n");
  auto create = reinterpret_cast<NewItemsEvaluateProc>(GetProcAddress(library, "NewItemsEvaluate"));
  auto destroy = reinterpret_cast<DelItemsEvaluateProc>(GetProcAddress(library, "DelItemsEvaluate"));
  ASSERT_NE(create, nullptr);
  CQvDatItemsEvaluate* evaluate = create(1, "A", "R\\", "L\\", "T\\", "S\\", "F");
  ASSERT_NE(evaluate, nullptr);
  EXPECT_EQ(evaluate->GetDirectoryTemplate(), "") << "no resource texts without the resource library";
  destroy(evaluate);
  EXPECT_TRUE(FreeLibrary(library));
  EXPECT_EQ(GetModuleHandleA("QvItemsEvaluate.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleA("QvItemsEvaluate.vmr"), nullptr);
}

}  // namespace

namespace {

TEST(EvaluationLibrary, ApplicationObjectLendsItsResourceLibraryOnlyWhileItReadsTexts) {
  // The test program stands in for the library: its folder holds the resource library.
  CQvItemsEvaluateApp app;
  ASSERT_EQ(CQvItemsEvaluateApp::Current(), &app);
  app.InitInstance();
  ASSERT_NE(app.ResourceLibrary(), nullptr);
  const HINSTANCE before = AfxGetResourceHandle();
  // Types 1, 7 and 13 have a template folder in the resources; 0, 12 and 14 give the empty text.
  for (const auto& [type, folder] : std::vector<std::pair<int, const char*>>{
           {0, ""}, {1, "Rooms"}, {7, "Ceiling2"}, {12, ""}, {13, "Concrete2D"}, {14, ""}}) {
    // The object is built inside the loop, so the handle check below covers its construction as
    // well as the reading of the folder.
    CQvDatItemsEvaluate evaluate(static_cast<QvDatTableType::QvItemsEvaluateType>(type), "V", "R\\", "L\\", "T\\",
                                 "S\\", "F");
    EXPECT_EQ(evaluate.GetDirectoryTemplate(), folder) << type;
    EXPECT_EQ(AfxGetResourceHandle(), before) << "the caller's resource source is back";
  }
  app.ExitInstance();
  EXPECT_EQ(app.ResourceLibrary(), nullptr);
  // The application object held the last reference, so its ExitInstance unloads the resource
  // library.
  EXPECT_EQ(GetModuleHandleA("QvItemsEvaluate.vmr"), nullptr);
}

}  // namespace

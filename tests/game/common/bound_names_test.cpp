// docs/names.md is the one table of bound names whose spelling the C++ code does not copy: every
// row names a component type, action or field that its registered component really offers, and
// every registered name that carries one of the known misspellings has its row.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/actions.h"
#include "engine/fields.h"
#include "engine/tree_snapshot.h"
#include "support/test_engine.h"

namespace wordgame::testing {
namespace {

// What one registered component binds.
struct Bindable {
  std::set<std::string> actions;
  std::set<std::string> fields;
};

// Every registered game component type with its actions and fields, as a scene or the control
// protocol sees them.
std::map<std::string, Bindable> registeredNames() {
  TestEngine te;
  app::registerGameComponents(te.engine.registry());
  std::map<std::string, Bindable> out;
  ObjectRef holder = te.engine.createObject("holder");
  holder->setActive(false);  // no hooks run: only the declarations are read
  for (const std::string& type : te.engine.registry().names()) {
    Component& component = holder->addComponent(te.engine.registry().create(type));
    Bindable& names = out[type];
    Actions actions;
    component.actions(actions);
    for (const std::string& action : actions.names()) names.actions.insert(action);
    const Json fields = inspectFields(component);
    for (const auto& [field, value] : fields.items()) names.fields.insert(field);
  }
  return out;
}

struct Row {
  std::string bound, kind, component, cpp;
};

// The table rows of docs/names.md: | `bound` | kind | `component` | `C++ name` | bound by |
std::vector<Row> tableRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<Row> rows;
  const std::regex row(R"(^\| `([^`]+)` \| (type|action|field) \| `([^`]+)` \| `([^`]+)` \|)");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, row)) rows.push_back({m[1], m[2], m[3], m[4]});
  }
  return rows;
}

// The misspellings that bound names carry (the word as the name spells it, and as it is spelt).
const std::vector<std::pair<std::regex, std::string>>& misspellings() {
  static const std::vector<std::pair<std::regex, std::string>> table = {
      {std::regex("Totorial"), "Tutorial"},     {std::regex("Websockt"), "Websocket"},
      {std::regex("Respose"), "Response"},      {std::regex("Swip(?!e)"), "Swipe"},
      {std::regex("Wating"), "Waiting"},        {std::regex("NoMoreTy$"), "NoMoreTries"},
      {std::regex("^Opent"), "Open"},           {std::regex("Errorconnection"), "ErrorConnection"},
      {std::regex("Entery"), "Entry"},          {std::regex("Recipte"), "Receipt"},
      {std::regex("Httpe"), "Http"},            {std::regex("Falg"), "Flag"},
      {std::regex("Packag$"), "Package"},       {std::regex("Histori"), "History"},
      {std::regex("InCluded"), "Included"},     {std::regex("^Bet(Score|Weeky)"), "Best"},
      {std::regex("Weeky"), "Weekly"},          {std::regex("Submitte"), "Submit"},
      {std::regex("[23]st$"), "2nd, 3rd"},      {std::regex("Currect"), "Correct"},
      {std::regex("Leauge"), "League"},         {std::regex("^scal(?!e)"), "scale"},
      {std::regex("Trys"), "Tries"},            {std::regex("KeyWOrd"), "KeyLetter"},
      {std::regex("protecut|protect_index"), "product"},
  };
  return table;
}

bool misspelled(const std::string& name) {
  for (const auto& [pattern, correct] : misspellings()) {
    if (std::regex_search(name, pattern)) return true;
  }
  return false;
}

class BoundNames : public ::testing::Test {
 protected:
  std::map<std::string, Bindable> registered = registeredNames();
  std::vector<Row> rows = tableRows(WORDGAME_NAMES_DOC);

  bool offers(const Row& row) const {
    auto it = registered.find(row.component);
    if (it == registered.end()) return false;
    if (row.kind == "type") return row.bound == row.component;
    const auto& names = row.kind == "action" ? it->second.actions : it->second.fields;
    return names.count(row.bound) > 0;
  }
};

TEST_F(BoundNames, EveryRowNamesWhatItsComponentRegistersUnderADifferentCppName) {
  ASSERT_FALSE(rows.empty()) << "no table rows read from " << WORDGAME_NAMES_DOC;
  std::set<std::string> seen;
  for (const Row& row : rows) {
    EXPECT_TRUE(offers(row)) << "`" << row.bound << "`: no " << row.kind << " of that name on `" << row.component
                             << "`";
    EXPECT_NE(row.bound, row.cpp) << "a correctly spelled bound name keeps its C++ name; no row for `" << row.bound
                                  << "`";
    EXPECT_TRUE(seen.insert(row.kind + " " + row.component + "." + row.bound).second)
        << "`" << row.bound << "` on `" << row.component << "` has two rows";
  }
}

TEST_F(BoundNames, EveryMisspelledRegisteredNameHasARow) {
  std::set<std::string> listed;
  for (const Row& row : rows) listed.insert(row.kind + " " + row.component + "." + row.bound);
  std::vector<std::string> missing;
  auto check = [&](const std::string& kind, const std::string& type, const std::string& name) {
    const std::string key = kind + " " + type + "." + name;
    if (misspelled(name) && listed.count(key) == 0) missing.push_back(key);
  };
  for (const auto& [type, names] : registered) {
    check("type", type, type);
    for (const std::string& action : names.actions) check("action", type, action);
    for (const std::string& field : names.fields) check("field", type, field);
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "misspelled bound names without a row in docs/names.md";
}

}  // namespace
}  // namespace wordgame::testing

/*
 * Plays short scripts against small scenes built by hand and compares the result of the run, the
 * printed text and the state of the controls with what a player would get. Each fixture registers
 * its scene as number 0, and the objects exist once that scene is loaded, by a script's "start" or
 * by LoadSceneNow. Run makes a new runner on the fixture's engine, so line numbers begin at 1
 * again while the scene, the store and the collected output carry on. A later script therefore
 * leaves out "start" to keep what the test changed, and a test clears the output before it looks
 * for a new message. A run gives 0 when nothing failed and 1 otherwise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/save_store.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// Carries one sample of what a script can address: numbers, text, a list, an object and several
// controls, with operations taking no argument, a float or a text.
class Panel : public Component {
    SG_COMPONENT(Panel)
public:
    int presses = 0;
    float volume = 0;
    std::string name = "Guest";
    // Index 2 is the last valid one: the tests read it and expect index 3 to be refused.
    std::vector<int> levels{1, 2, 3};
    GameObject* Dialog = nullptr;
    Button* OkBtn = nullptr;
    Label* Title = nullptr;
    Slider* Volume = nullptr;
    InputField* NameInput = nullptr;
    void Press() { ++presses; }
    void SetVolume(float v) { volume = v; }
    void Rename(std::string n) { name = std::move(n); }
    // Scripts and control events refer to members by the text of these names, so renaming a member
    // also means changing the scripts and the event bindings below.
    void Describe(Describer& d) override
    {
        SG_OP(d, Press);
        SG_OP(d, SetVolume);
        SG_OP(d, Rename);
        SG_FIELD(d, presses);
        SG_FIELD(d, volume);
        SG_FIELD(d, name);
        SG_FIELD(d, levels);
        SG_FIELD(d, Dialog);
        SG_FIELD(d, OkBtn);
        SG_FIELD(d, Title);
        SG_FIELD(d, Volume);
        SG_FIELD(d, NameInput);
    }
};

struct RunnerFixture : ::testing::Test {
    Engine engine;
    std::ostringstream out;
    RunnerFixture()
    {
        // The builder makes a fresh Panel on each load, so counts and texts start from their
        // defaults again.
        engine.Scenes().Register(0, "Test", [](Scene& s) {
            GameObject* root = s.CreateObject("UI");
            auto* p = root->AddComponent<Panel>();
            p->Dialog = s.CreateObject("Dialog", root);
            // Starts hidden, so that a script can see "visible" read as false.
            p->Dialog->SetActive(false);
            p->OkBtn = s.CreateObject("Ok", root)->AddComponent<Button>();
            // The button is bound to the operation by name, so a click and a direct call end in
            // the same counter.
            p->OkBtn->OnClick(*p, "Press");
            p->Title = s.CreateObject("Title", root)->AddComponent<Label>();
            p->Title->text = "Garage";
            p->Volume = s.CreateObject("Volume", root)->AddComponent<Slider>();
            p->Volume->OnValueChanged(*p, "SetVolume");
            p->NameInput = s.CreateObject("Name", root)->AddComponent<InputField>();
            p->NameInput->OnEndEdit(*p, "Rename");
        });
    }
    int Run(const std::string& script)
    {
        // The runner writes to the fixture's stream, which keeps the text of earlier runs until a
        // test empties it.
        ScriptRunner runner(engine, out);
        return runner.Run(script);
    }
};

TEST_F(RunnerFixture, PlaysTheScreensLikeAPlayer)
{
    // The click and the call each add one press, hence 2. The value 0.25 is exact in a float, so
    // plain equality holds. There are nine expect lines, which is the number the summary must
    // show.
    EXPECT_EQ(Run("set int RVC 500\n"
                  "start\n"
                  "click Panel.OkBtn\n"
                  "call Panel.Press\n"
                  "slide Panel.Volume 0.25\n"
                  "type Panel.NameInput \"Sara \\\"Speed\\\"\"\n"
                  "expect Panel.presses 2\n"
                  "expect Panel.volume 0.25\n"
                  "expect Panel.name \"Sara \\\"Speed\\\"\"\n"
                  "expect Panel.Dialog.visible false\n"
                  "expect Panel.Title.text \"Garage\"\n"
                  "expect Panel.levels[2] >= 3\n"
                  "expect Panel.levels.count 3\n"
                  "expect int RVC > 499\n"
                  "expect scene 0\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("9 passed, 0 failed"), std::string::npos) << out.str();
}

TEST_F(RunnerFixture, PrintAndDumpUseTheScriptFormats)
{
    EXPECT_EQ(Run("set text UserName \"A\"\nset float F 1.5\nstart\nprint Panel\ndump store\n"), 0);
    const std::string s = out.str();
    // The last entry spans two lines on purpose: F must come directly before UserName, though the
    // script set them the other way round.
    for (const char* line : {"Panel.presses = 0\n", "Panel.name = \"Guest\"\n", "Panel.levels.count = 3\n",
                             "Panel.levels[0] = 1\n", "Panel.Dialog.visible = false\n", "Panel.Title.text = \"Garage\"\n",
                             "Panel.OkBtn.interactable = true\n", "float F = 1.5\ntext UserName = \"A\"\n"})
        EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
}

TEST_F(RunnerFixture, ErrorsStopTheScriptWithTheirLineNumber)
{
    // Each faulty line stands directly after "start" or alone, so the number in the message shows
    // that lines are counted from 1. The last three cases fail before any scene is loaded.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"start\nfly away\n", "error: line 2: unknown command fly"},
        {"start\ncall Nobody.Press\n", "error: line 2: no live Nobody"},
        {"start\ncall Panel.Jump\n", "error: line 2: Panel has no operation Jump"},
        {"start\nexpect Panel.speed 3\n", "error: line 2: Panel has no field speed"},
        {"start\ncall Panel.SetVolume loud\n", "error: line 2: argument 1 of SetVolume must be float"},
        {"start\ncall Panel.Press 1\n", "error: line 2: Panel.Press takes 0 argument(s)"},
        {"start\nexpect Panel.levels[3] 1\n", "error: line 2: Panel.levels[3] is out of range"},
        {"start\nclick Panel.Title\n", "error: line 2: Panel.Title is not a button"},
        {"set int K nope\n", "error: line 1: not an integer: nope"},
        {"start 9\n", "error: line 1: no scene with build index 9"},
        {"echo \"open\n", "error: line 1: unterminated text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this the message of an earlier case would still be there and could satisfy the
        // search.
        out.str("");
        EXPECT_EQ(Run(c.script), 1);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        // An error counts as one failure even though no expect line was reached.
        EXPECT_NE(out.str().find("0 passed, 1 failed"), std::string::npos) << out.str();
    }
}

TEST_F(RunnerFixture, AFailedExpectationFailsTheRunButTheScriptGoesOn)
{
    EXPECT_EQ(Run("start\nexpect Panel.presses 1\nexpect Panel.presses 0\n"), 1);
    // An expect line without an operator compares for equality, and the message shows both the
    // wanted and the found value.
    EXPECT_NE(out.str().find("FAIL line 2: Panel.presses == 1 (got 0)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1 passed, 1 failed"), std::string::npos);
}

TEST_F(RunnerFixture, HiddenControlsCannotBeUsed)
{
    EXPECT_EQ(Run("start\ncall Panel.Press\n"), 0);
    // The button is hidden from outside the script. The next script must not contain "start", as
    // loading the scene would build a button that is shown again.
    engine.FindObjectOfType<Panel>()->OkBtn->gameObject().SetActive(false);
    out.str("");
    ScriptRunner again(engine, out);
    EXPECT_EQ(again.Run("click Panel.OkBtn\n"), 1);
    EXPECT_NE(out.str().find("is not shown"), std::string::npos);
}


// Display forms are brackets here, so a test can tell a shaped caption from a written one.
struct BracketShaper : TextShaper {
    // Turns "Salam" into "[Salam]", a change that is visible in plain ASCII.
    std::string Shape(std::string_view s) override { return "[" + std::string(s) + "]"; }
};

// A screen as a player sees it: two "Go" buttons, the front one under a dialog's backdrop, a
// button whose caption is a label on a child, one shown in display form, and a hidden one.
struct ScreenFixture : ::testing::Test {
    // Declared before the engine, which is given its address: members are built in this order and
    // destroyed in reverse, so the shaper outlives the engine.
    BracketShaper shaper;
    Engine engine{Services{.shaper = &shaper}};
    std::ostringstream out;
    // These pointers are null until the scene is loaded, and each load sets them to the new
    // objects.
    Button* back = nullptr;
    Button* front = nullptr;
    GameObject* backdrop = nullptr;
    std::vector<std::string> pressed;
    ScreenFixture()
    {
        engine.Scenes().Register(0, "Screen", [this](Scene& s) {
            GameObject* canvas = s.CreateObject("Canvas");
            // Three different coordinates, so that a test reading the position notices if two of
            // them are swapped.
            canvas->localPosition = {3, 4, 5};
            // The helper itself refers to locals and is used only while the scene is built. The
            // click handler stays behind, so it copies the name pointer, which points to a string
            // literal and remains valid.
            auto add = [&](const char* name, UiRect rect, std::string caption) {
                auto* b = s.CreateObject(name, canvas)->AddComponent<Button>();
                b->rect = rect;
                b->caption = std::move(caption);
                b->OnClick([this, name] { pressed.push_back(name); });
                return b;
            };
            back = add("GoBack", {100, 100, 200, 80}, "Go");
            // Created after GoBack with the same caption, which makes it the front one when a
            // script asks for "Go".
            front = add("GoFront", {400, 100, 200, 80}, "Go");
            // Its own caption is empty; the words a player reads are on the child label, and a
            // script must find the button by them.
            Button* labelled = add("Labelled", {100, 300, 200, 80}, "");
            auto* text = s.CreateObject("Text", &labelled->gameObject())->AddComponent<Label>();
            text->rect = {0, 0, 200, 80};
            text->text = "Free roam";
            // The caption is already in display form, so it must be found both by "Salam" after
            // shaping and by the text as it stands.
            add("Persian", {400, 300, 200, 80}, "[Salam]");
            // No other control lies at this place, so being hidden is what keeps it from being
            // pressed.
            add("Hidden", {700, 300, 200, 80}, "Secret")->gameObject().SetActive(false);
            backdrop = s.CreateObject("Backdrop", canvas);
            auto* dim = backdrop->AddComponent<Image>();
            // Covers x from 350 to 1280: GoFront at 400 to 600 lies under it, GoBack at 100 to 300
            // stays free.
            dim->rect = {350, 0, 930, 720};
            dim->color = {0, 0, 0, 0.6f};
            backdrop->SetActive(false);
        });
    }
    int Run(const std::string& script)
    {
        ScriptRunner runner(engine, out);
        return runner.Run(script);
    }
};

TEST_F(ScreenFixture, PressesShownControlsByCaptionOrNameAsATapWould)
{
    EXPECT_EQ(Run("start\nclick \"Go\"\nclick \"Free roam\"\nclick \"Salam\"\nclick \"[Salam]\"\nclick @GoBack\n"), 0)
        << out.str();
    // The handlers record object names and not captions, so the list shows which of the two "Go"
    // buttons took each press.
    EXPECT_EQ(pressed, (std::vector<std::string>{"GoFront", "Labelled", "Persian", "Persian", "GoBack"}));

    // With the dialog open the front "Go" is covered, so a tap reaches the other one.
    backdrop->SetActive(true);
    pressed.clear();
    // Runs without "start", which would load the scene anew and hide the backdrop again.
    ScriptRunner again(engine, out);
    EXPECT_EQ(again.Run("click \"Go\"\n"), 0) << out.str();
    EXPECT_EQ(pressed, std::vector<std::string>{"GoBack"});
}

TEST_F(ScreenFixture, RefusesWhatAPlayerCannotPress)
{
    // The change is applied after the scene is loaded and before the script runs; an empty
    // function means the scene is used as built.
    struct Case {
        const char* script;
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {"click \"Secret\"\n", {}, "error: line 1: no shown button captioned \"Secret\""},
        {"click @Nobody\n", {}, "error: line 1: no shown button named \"Nobody\""},
        {"type \"Go\" \"x\"\n", {}, "error: line 1: no shown text input captioned \"Go\""},
        {"click @GoFront\n", [this] { backdrop->SetActive(true); }, "is covered by \"Backdrop\""},
        {"click \"Free roam\"\n", [this] { engine.ActiveScene()->Find("Labelled")->GetComponent<Button>()->interactable = false; },
         "\"Free roam\" is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.LoadSceneNow(0);
        engine.Frame(1.0f / 60);
        if (c.change) c.change();
        out.str("");
        EXPECT_EQ(Run(c.script), 1);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

/// Names the last row of the list below as a field, as a component would.
class Rows : public Component {
    SG_COMPONENT(Rows)
public:
    Button* last = nullptr;
    void Describe(Describer& d) override { SG_FIELD(d, last); }
};

// A list of six 100-pixel rows in a view 250 pixels tall.
struct ListFixture : ::testing::Test {
    // The rows reach down to 5 * 100 + 90 = 590, and the view shows 250 of that, so the largest
    // scroll offset is 340.
    Engine engine{Services{}};
    std::ostringstream out;
    std::vector<std::string> pressed;
    ListFixture()
    {
        engine.Scenes().Register(0, "List", [this](Scene& s) {
            GameObject* list = s.CreateObject("List");
            list->AddComponent<ScrollView>()->rect = {100, 100, 400, 250};
            for (int i = 0; i < 6; ++i) {
                const std::string name = "Row" + std::to_string(i);
                auto* b = s.CreateObject(name, list)->AddComponent<Button>();
                b->rect = {0, float(i) * 100, 400, 90};
                // All rows share one caption, so a click on "Open" has to choose among those in
                // view.
                b->caption = "Open";
                b->OnClick([this, name] { pressed.push_back(name); });
                // The field gives scripts a way to the last row that does not depend on finding it
                // on the screen.
                if (i == 5) list->AddComponent<Rows>()->last = b;
            }
        });
    }
    int Run(const std::string& script)
    {
        ScriptRunner runner(engine, out);
        return runner.Run(script);
    }
};

TEST_F(ListFixture, ScrollsAListToReachWhatItHidesAndClampsAtItsEnds)
{
    // Row4 begins at 400, below the 250 pixels shown at offset 0, so looking for it by name finds
    // nothing. The scene loaded here is used by the scripts that follow.
    EXPECT_EQ(Run("start\nclick @Row4\n"), 1);
    EXPECT_NE(out.str().find("no shown button named \"Row4\""), std::string::npos) << out.str();
    // At offset 300 the view shows 300 to 550: Row4 is fully in view and the upper part of Row5,
    // which is in front, takes the click on "Open". Then 5000 is held at 340 and -1000 at 0, where
    // Row0 can be pressed.
    EXPECT_EQ(Run("scroll @List 300\nexpect ScrollView.scrollOffset 300\nclick @Row4\nclick \"Open\"\n"
                  "scroll @List 5000\nexpect ScrollView.scrollOffset 340\nclick @Row5\n"
                  "scroll @List -1000\nexpect ScrollView.scrollOffset 0\nclick @Row0\n"),
              0)
        << out.str();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Row4", "Row5", "Row5", "Row0"})) << "the front-most \"Open\" a tap reaches";

    out.str("");
    // The script before left the offset at 0. A field still finds the button there, so the message
    // says it is out of view and not that it does not exist.
    EXPECT_EQ(Run("click Rows.last\n"), 1) << "named by a field, still out of view";
    EXPECT_NE(out.str().find("Rows.last is scrolled out of view"), std::string::npos) << out.str();
    EXPECT_EQ(Run("scroll @List 340\nclick Rows.last\n"), 0) << out.str();
}

TEST_F(ScreenFixture, ReadsWhereAnObjectStands)
{
    // The buttons have no offset of their own and take the position of the canvas. The second
    // number on the y line is a tolerance: 4 differs from 4.2 by 0.2, which is within 0.25.
    EXPECT_EQ(Run("start\nprint Button\nexpect Button.position.x 3\nexpect Button.position.z > 4.5\n"
                  "expect Button.position.y 4.2 0.25\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("Button.position = 3 4 5\n"), std::string::npos) << out.str();
}

} // namespace
} // namespace sg

// The "Create macro" window: the name cut to 50 characters, the new macro's
// empty file written at once, and Cancel.
#include <gtest/gtest.h>

#include "MacroNotation.h"
#include "TempDir.h"
#include "localisation/TextCodec.h"
#include "profiles/ProfileFolders.h"
#include "ui/CreateMacroRules.h"

#include <cstring>
#include <filesystem>

namespace qv {
namespace {

// The fake host records each dialog as "title|text", always answers 1, and records every result
// passed to CloseWindow.
class FakeCreateHost final : public TCreateMacroHost {
public:
    int ShowDialog(const std::string& title, const std::string& text) override {
        Dialogs.push_back(title + "|" + text);
        return 1;
    }
    void CloseWindow(int result) override { Closed.push_back(result); }
    std::vector<std::string> Dialogs;
    std::vector<int> Closed;
};

class CreateMacroTest : public testing::Test {
protected:
    // The Macros folder is not created by the fixture. Cancel and the empty-name case use this to
    // show that nothing was written.
    std::filesystem::path Folder() const { return dir.path() / "Macros"; }
    test::TempDir dir;
    FakeCreateHost host;
    // dir and host are declared before rules, so both exist when rules is built from them and from
    // Folder().
    TCreateMacroRules rules{host, Folder()};
};

struct NameCase {
    std::string Typed;
    std::string Kept;
};

class CreateMacroNameTest : public CreateMacroTest, public testing::WithParamInterface<NameCase> {};

// OK closes the window with 1 and hands back the kept name. It also writes "<name>.macro" at
// exactly sizeof(TMACROKEYINFO) bytes, equal to a ZeroRecord whose only set field is the name.
TEST_P(CreateMacroNameTest, WritesTheEmptyFileAndHandsTheNameBack) {
    rules.BtnOKClick(GetParam().Typed);
    EXPECT_EQ(host.Closed, std::vector<int>{1});
    EXPECT_EQ(rules.Outcome().ModalResult, 1);
    EXPECT_EQ(rules.Outcome().Name, GetParam().Kept);
    const auto bytes = test::ReadFileBytes(Folder() / PathFromUtf8(GetParam().Kept + ".macro"));
    ASSERT_EQ(bytes.size(), sizeof(TMACROKEYINFO));
    TMACROKEYINFO written;
    std::memcpy(&written, bytes.data(), sizeof written);
    TMACROKEYINFO expected = ZeroRecord<TMACROKEYINFO>();
    WriteText(expected.szMacroName, Utf8ToUtf16(GetParam().Kept));
    EXPECT_TRUE(test::SameBytes(written, expected));
    EXPECT_TRUE(host.Dialogs.empty());
}

// Sixty 'x' characters are cut to fifty. The five Cyrillic letters take ten UTF-8 bytes but stay
// whole, so the limit does not count UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, CreateMacroNameTest,
    testing::Values(NameCase{"Combo", "Combo"}, NameCase{std::string(60, 'x'), std::string(50, 'x')},
                    // Cyrillic letters are one unit each.
                    NameCase{"\u041c\u0430\u043a\u0440\u043e", "\u041c\u0430\u043a\u0440\u043e"}));

// Cancel closes the window with 2, hands back no name and creates no folder. A later OK click
// leaves the result at 2.
TEST_F(CreateMacroTest, CancelHandsBackNothing) {
    rules.BtnCancelClick();
    EXPECT_EQ(host.Closed, std::vector<int>{2});
    EXPECT_EQ(rules.Outcome().ModalResult, 2);
    EXPECT_EQ(rules.Outcome().Name, "");
    EXPECT_FALSE(std::filesystem::exists(Folder()));
    rules.BtnOKClick("Late");
    EXPECT_EQ(rules.Outcome().ModalResult, 2);
}

TEST_F(CreateMacroTest, ClosingOtherwiseIsCancel) {
    rules.Closed();
    EXPECT_EQ(rules.Outcome().ModalResult, 2);
}

// An empty name still ends with result 1, but no folder or file is created.
TEST_F(CreateMacroTest, AnEmptyNameWritesNoFile) {
    rules.BtnOKClick("");
    EXPECT_EQ(rules.Outcome().ModalResult, 1);
    EXPECT_EQ(rules.Outcome().Name, "");
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

TEST_F(CreateMacroTest, AFileThatCannotBeWrittenIsReportedAndTheNameStillGoesBack) {
    // A plain file sits where the folder should be, so the folder cannot be made and the macro
    // file cannot be written. The warning is shown and the name still goes back with result 1.
    test::WriteFileBytes(Folder(), {0});
    rules.BtnOKClick("Blocked");
    EXPECT_EQ(host.Dialogs,
              std::vector<std::string>{"Warning|The macro files could not be written."});
    EXPECT_EQ(rules.Outcome().Name, "Blocked");
    EXPECT_EQ(rules.Outcome().ModalResult, 1);
}

} // namespace
} // namespace qv

// A .macro file read back, then what the program does with a macro record:
// the library model and its consistency check, the macro's file name, and
// its device encoding in place of the factory profile's macro.
#include "FuzzSupport.h"

#include "device/SlotWriter.h"
#include "macros/MacroFiles.h"
#include "macros/uiMacroClassUnit.h"
#include "profiles/ProfileFactory.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const auto path = fuzz::ScratchFolder() / "fuzzed.macro";
    fuzz::WriteBytes(path, {data, size});
    TMACROKEYINFO macro = ZeroRecord<TMACROKEYINFO>();
    if (!LoadMacroFromFile(path, macro))
        return 0;
    (void)IsValidMacroVersion(macro);
    (void)MacroFileName(ReadText(macro.szMacroName));

    // Inserted into a macro being edited, as a block of actions.
    TuiMacroClass editor;
    editor.CreateNewMacro(u"edited");
    editor.InsertMacro(macro, 0);
    editor.InsertMacroAfter(macro, 0);
    editor.CheckAllErrors();

    // As a macro of a library.
    auto list = std::make_unique<TMACROKEYINFOLIST>(ZeroRecord<TMACROKEYINFOLIST>());
    list->MacroInfos[0] = macro;
    list->nMacroInfoCount = 1;
    TuiMacroClass library(*list);
    library.CheckAllErrors();
    if (TuiActionsClass* actions = library.CurrentMacroAction()) {
        (void)actions->TotalDelay();
        actions->RemoveErrors();
        (void)actions->GetMacroKeyInfo();
    }

    // Encoded for the mouse in place of the factory profile's bound macro.
    auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(45352.5));
    // The factory profile binds its library's first macro to button 7, which
    // keeps a copy of it.
    for (TMACROKEYINFO* bound : {&profile->MacroKeyInfoList.MacroInfos[0],
                                 &profile->ConfigInfo.ButtonFuncInfo[6].MacroKeyInfo}) {
        *bound = macro;
        bound->nMacroIndex = 0;
    }
    (void)MacroDeviceLength(macro);
    (void)SlotWrites(EncodeSlot(*profile, std::nullopt), 0);
    return 0;
}

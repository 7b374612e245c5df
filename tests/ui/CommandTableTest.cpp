// The command table and the function catalogue.
#include "ui/uiCommandSetting.h"
#include "ui/uiFunctionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// The names are collected in table order, so the expected vectors below check positions as well as
// names.
std::vector<std::string> Names(const TuiCommandSetting& table) {
    std::vector<std::string> names;
    for (const TuiCommand& command : table.Commands())
        names.push_back(command.Name);
    return names;
}

TEST(CommandTable, UnnamedCommandsTakeTheSmallestFreeNumber) {
    TuiCommandSetting table;
    table.Add();
    table.Add();
    table.Add();
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Command1", "Command2", "Command3"}));
    // Delete takes a zero-based position, so 1 removes "Command2". The next unnamed Add reuses the
    // smallest free number, 2, but appends the command at the end.
    table.Delete(1);
    table.Add();
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Command1", "Command3", "Command2"}));
    // Position 7 is past the three commands, so the call leaves the table unchanged.
    table.Delete(7); // outside the list: nothing
    EXPECT_EQ(table.Commands().size(), 3u);
}

// "B" is added without a handler. Both calls must skip it and pass the same pointer and size to A
// and then C, in the order they were added, and both return true.
TEST(CommandTable, RunsEveryHandlerInOrderAndSkipsCommandsWithout) {
    TuiCommandSetting table;
    std::vector<std::string> calls;
    int buffer = 7;
    for (const char* name : {"A", "B", "C"}) {
        TuiCommand& command = table.Add(name);
        if (std::string(name) == "B")
            continue;
        command.OnExecute = [&calls, name, &buffer](TuiGetSet type, void* data,
                                                    std::uint32_t size) {
            EXPECT_EQ(data, &buffer);
            EXPECT_EQ(size, sizeof buffer);
            calls.push_back(std::string(name) + (type == TuiGetSet::uiSet ? "+set" : "+get"));
        };
    }
    EXPECT_TRUE(table.SetData(&buffer, sizeof buffer));
    EXPECT_TRUE(table.GetData(&buffer, sizeof buffer));
    EXPECT_EQ(calls, (std::vector<std::string>{"A+set", "C+set", "A+get", "C+get"}));
}

TEST(FunctionCatalogue, ItemsTakeNamesIdsAndBuffers) {
    TuiFunctionManager catalogue;
    // The named item takes no number, so the third item becomes "Item2". Its ItemID, 2, matches
    // that number and not its position.
    catalogue.Add();
    catalogue.Add("Named");
    catalogue.Add();
    const TuiFunctionItem& first = catalogue.Items()[0];
    const TuiFunctionItem& third = catalogue.Items()[2];
    EXPECT_EQ(first.Name, "Item1");
    EXPECT_EQ(first.ItemID(), 1u);
    EXPECT_EQ(third.Name, "Item2");
    EXPECT_EQ(third.ItemID(), 2u);
    EXPECT_EQ(catalogue.Items()[1].DisplayName("Default"), "Named");

    const std::uint8_t bytes[3] = {1, 2, 3};
    TuiFunctionItem& item = catalogue.Items()[0];
    item.SetBuffer(bytes, sizeof bytes);
    // A size of 0 is ignored, so the 3-byte buffer stored by the previous call stays in place.
    item.SetBuffer(bytes, 0); // size 0 leaves the buffer as it was
    ASSERT_EQ(item.GetBufferSize(), 3u);
    std::uint8_t copy[3] = {};
    item.GetBuffer(copy);
    EXPECT_EQ(copy[2], 3);

    std::int32_t ranWith = 0;
    std::uint32_t ranSize = 0;
    item.OnExecute = [&](std::int32_t id, const void*, std::uint32_t size) {
        ranWith = id;
        ranSize = size;
    };
    // RunIt passes the item's ID, 1, and the stored buffer size, 3, to OnExecute.
    item.RunIt();
    EXPECT_EQ(ranWith, 1);
    EXPECT_EQ(ranSize, 3u);
}

} // namespace
} // namespace qv

// The function catalogue: named functions, each with an identifier, a data
// buffer of its own and an execute handler. A function menu can take the
// buffer it hands to its click handlers from one entry. The program makes no
// catalogue of its own, so its menus hand over no buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

using TuiFunctionItemEvent =
    std::function<void(std::int32_t AFunctionID, const void* BufferPointer, std::uint32_t Size)>;

class TuiFunctionItem {
public:
    TuiFunctionItem(std::string AName, std::uint32_t AItemID)
        : Name(std::move(AName)), FItemID(AItemID) {}

    std::string Name;
    std::string ShortDescription;
    std::string Description;
    TuiFunctionItemEvent OnExecute;

    std::uint32_t ItemID() const { return FItemID; }
    // Name, or ADefault when Name is empty.
    std::string DisplayName(const std::string& ADefault) const {
        return Name.empty() ? ADefault : Name;
    }

    // A size of 0 does nothing; otherwise the item keeps a copy of the bytes.
    void SetBuffer(const void* ABuffer, std::uint32_t ABufferSize);
    // Copies the held bytes to ABuffer when there are any.
    void GetBuffer(void* ABuffer) const;
    std::uint32_t GetBufferSize() const { return static_cast<std::uint32_t>(FBuffer.size()); }
    // Calls OnExecute with the identifier and the buffer, when assigned.
    void RunIt() const;

private:
    std::uint32_t FItemID;
    std::vector<std::uint8_t> FBuffer;
};

class TuiFunctionManager {
public:
    // A new item; with an empty name it is called "Item" followed by the
    // smallest free n >= 1, which is also its ItemID.
    TuiFunctionItem& Add(std::string AName = {});
    std::vector<TuiFunctionItem>& Items() { return FItems; }
    const std::vector<TuiFunctionItem>& Items() const { return FItems; }

private:
    bool NameUsed(const std::string& AName) const;

    std::vector<TuiFunctionItem> FItems;
};

} // namespace qv

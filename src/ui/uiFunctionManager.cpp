/*
 * Gives each function item its own copy of a byte buffer, which it hands to the item's execute
 * handler. The manager only names new items and keeps them in order.
 */
#include "ui/uiFunctionManager.h"

#include <algorithm>
#include <cstring>

namespace qv {

void TuiFunctionItem::SetBuffer(const void* ABuffer, std::uint32_t ABufferSize) {
    // A null or empty source leaves the bytes already held in place rather than clearing them.
    if (ABufferSize == 0 || ABuffer == nullptr)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(ABuffer);
    FBuffer.assign(bytes, bytes + ABufferSize);
}

void TuiFunctionItem::GetBuffer(void* ABuffer) const {
    // Exactly GetBufferSize() bytes are copied, so the destination must hold at least that many.
    if (!FBuffer.empty() && ABuffer != nullptr)
        std::memcpy(ABuffer, FBuffer.data(), FBuffer.size());
}

void TuiFunctionItem::RunIt() const {
    if (OnExecute)
        OnExecute(static_cast<std::int32_t>(FItemID), FBuffer.empty() ? nullptr : FBuffer.data(),
                  GetBufferSize());
}

bool TuiFunctionManager::NameUsed(const std::string& AName) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const TuiFunctionItem& item) { return item.Name == AName; });
}

TuiFunctionItem& TuiFunctionManager::Add(std::string AName) {
    // Named items get ID 0. An unnamed item takes the first free "Item n", so with Item1 and Item3
    // taken it becomes Item2 with ID 2.
    std::uint32_t id = 0;
    if (AName.empty()) {
        for (std::uint32_t n = 1;; ++n) {
            if (!NameUsed("Item" + std::to_string(n))) {
                AName = "Item" + std::to_string(n);
                id = n;
                break;
            }
        }
    }
    FItems.emplace_back(std::move(AName), id);
    return FItems.back();
}

} // namespace qv

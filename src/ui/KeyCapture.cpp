/*
 * Holds the value and text of the single key and combination capture windows. Each class starts
 * from a copy of the stored key record, with a text built from that record. Every recorder event
 * then overwrites the text and the key fields together, narrowing each number to 16 bits.
 */
#include "ui/KeyCapture.h"

#include "device/KeyTables.h"
#include "ui/ButtonTexts.h"

namespace qv {

TSingleKeyCapture::TSingleKeyCapture(const TSINGLEKEYINFO& AKey)
    : FSingleKey(AKey), FText(KeyDescriptionOf(AKey.nKeyValue1, AKey.nKey1Extended)) {}

void TSingleKeyCapture::RecordedKey(int AKey, int AKeyExtended,
                                    const std::string& ASingleKeyString) {
    // The text is the recorder's own string, not rebuilt from the key value.
    FText = ASingleKeyString;
    // The cast keeps the low 16 bits, so 0x10041 would be stored as 0x0041.
    FSingleKey.nKeyValue1 = static_cast<std::uint16_t>(AKey);
    FSingleKey.nKey1Extended = static_cast<std::uint16_t>(AKeyExtended);
}

TComboKeyCapture::TComboKeyCapture(const TCOMBOKEYINFO& ACombo)
    : FComboKey(ACombo), FText(ComboKeyText(ACombo)) {}

// Only these five fields change; any other field of the record keeps the value copied in the
// constructor.
void TComboKeyCapture::RecordedCombo(int AKey1, int AKey1Extended, int AKey2, int AKey2Extended,
                                     int AModifier, const std::string& AComboKeyString) {
    FText = AComboKeyString;
    FComboKey.nKeyValue1 = static_cast<std::uint16_t>(AKey1);
    FComboKey.nKey1Extended = static_cast<std::uint16_t>(AKey1Extended);
    FComboKey.nKeyValue2 = static_cast<std::uint16_t>(AKey2);
    FComboKey.nKey2Extended = static_cast<std::uint16_t>(AKey2Extended);
    FComboKey.nModifier = static_cast<std::uint16_t>(AModifier);
}

} // namespace qv

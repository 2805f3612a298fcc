// The saved forms and the cipher: any text read back as a saved integer, list, day or track
// position gives a defined value, and any text saved through the cipher reads back as what
// the save keeps of it, under any device key.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "core/SavedForms.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const std::optional<int> number = saved_forms::ParseInt(text)) {
        if (saved_forms::ParseInt(std::to_string(*number)) != number) std::abort();
    }
    if (saved_forms::JoinList(saved_forms::SplitList(text)) != text) std::abort();
    (void)saved_forms::ThreeParts(text);
    if (!std::isfinite(saved_forms::TrackPositionFromText(text))) std::abort();

    static const std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    Modules::store = store.get();
    // The first bytes are the device identifier, the rest the value.
    const std::size_t split = std::min<std::size_t>(size, 8);
    SaveLoadData::SetKeyFromIdentifier(text.substr(0, split));
    const std::string_view value = text.substr(split);
    if (value.size() > engine::kStoreMaxValueBytes) return 0;
    SaveLoadData::SaveData("SaveFuzz", value, true);
    if (SaveLoadData::LoadData("SaveFuzz", true) != SaveLoadData::CipherSafeText(value)) std::abort();
    return 0;
}

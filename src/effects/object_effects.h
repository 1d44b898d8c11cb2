// InstallObjectEffects: puts the object effects into the model's hooks once
// per process: the modifier factory and the "QSplineGraph" curve, the
// colour-filter registry and the key-frame grade reader, the text-macro
// expander, the shadow painter and the generators of "Shadow: ", "Mask: ",
// "PresetedMask:" and "Button: " pictures. Called at start-up, before the
// first show is opened; any thread, any number of times.
#pragma once

namespace zol {

void InstallObjectEffects();

}  // namespace zol

// The "Shadow: " pictures: a silhouette (a source picture's alpha, or a
// rectangle with its alpha ramp) brought within 700 000 pixels, blurred by
// TDropShadow through its contour, as white with the shadow as alpha. A
// generator of TZolSlideHost; the thread that asks for the picture.
#pragma once

#include <string_view>

#include "effects/grey_image.h"
#include "effects/shadow_params.h"
#include "foundation/ref.h"
#include "package/image_store.h"

namespace zol {

class TZolSlideHost;

// The silhouette of PARAMS (its source picture taken through HOST when it
// has one, may be none) after the size limit; STEPS gets the halvings.
TGreyImage MakeSilhouette(TZolSlideHost* host, const TShadowParams& params, int& steps);
// The picture "Shadow: " + REST asks for; none for a name that describes no shadow.
TRef<TImageStore> GenerateShadowPicture(TZolSlideHost& host, std::string_view rest);

}  // namespace zol

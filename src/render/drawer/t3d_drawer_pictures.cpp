// T3DDrawer: pictures: their texture stores, colour grades and drawing.
#include <algorithm>
#include <mutex>

#include "render/color.h"
#include "render/drawer/t3d_drawer.h"
#include "render/drawer_picture.h"
#include "render/engine_3d.h"
#include "render/image_draw_params.h"

namespace zol {

// Settings are worked out afresh for each draw, and their Key picks the shared tiled texture, so
// draws that differ in level or filtering get separate textures. The tile side is largestTile_,
// lowered to the device's largest texture when a renderer exists and both caps are positive, and
// never below 64. Example: largestTile_ 2048 on a device taking 1024x4096 gives 1024; largestTile_
// set to 32 still gives 64.
TTileSettings T3DDrawer::SettingsFor(const TImageDrawParams& params) const {
  TTileSettings settings;
  settings.level = std::max(0, params.level);
  // Tiles within what the device takes, and no larger than a size that
  // uploads in a few milliseconds.
  int limit = largestTile_;
  if (const TRef<T3DEngine> engine = screen_->Renderer() ? Get3DEngine() : nullptr) {
    const int w = engine->GetCapsInt("maxtexwidth", screen_->AdapterIndex());
    const int h = engine->GetCapsInt("maxtexheight", screen_->AdapterIndex());
    if (w > 0 && h > 0) limit = std::min({limit, w, h});
  }
  settings.tileSize = std::max(64, limit);
  settings.border = 1;
  // Left to the drawer, pictures get mip levels so that they stay smooth
  // when drawn smaller than their texture.
  settings.mips = params.filtering == TTextureFiltering::Default;
  settings.anisotropic = settings.mips;
  return settings;
}

// Many drawers can attach stores to one picture's shared store; this drawer's store is the one
// owned by its retired_ list. Returns null when the picture has no shared store. With CREATE false
// it never attaches a new store.
TTextureStore2* T3DDrawer::StoreFor(TDrawerPicture& image, bool create) {
  TImageStore* shared = image.SharedStore();
  if (!shared) return nullptr;
  const TRetiredTextures* owner = retired_.get();
  TRef<TTextureStore2> store =
      shared->FindAttachment<TTextureStore2>([owner](const TTextureStore2& s) { return s.Owner() == owner; });
  if (!store && create) {
    store = MakeRef<TTextureStore2>(retired_);
    shared->Attach(store);
  }
  return store.get();  // the picture keeps it alive
}

// CREATE is false, so the const_cast only reaches a lookup and never changes the picture.
TTextureStore2* T3DDrawer::TextureStore(TDrawerPicture& image) const {
  return const_cast<T3DDrawer*>(this)->StoreFor(image, false);
}

// BeginFrame runs when the manager is first made, so the frame already under way gets the current
// upload budget.
TTiledTextureManager& T3DDrawer::Tiles() {
  if (!tiles_) {
    tiles_ = MakeRef<TTiledTextureManager>();
    tiles_->SetFrameBudget(uploadBudget_);
    tiles_->BeginFrame();
  }
  return *tiles_;
}

// The store caches one texture per settings key. A null result (no shared store, or a failed
// Create) means the picture is not drawn.
TTiledTexture* T3DDrawer::TiledTextureFor(TDrawerPicture& image, const TImageDrawParams& params) {
  TTextureStore2* store = StoreFor(image, true);
  if (!store) return nullptr;
  const TTileSettings settings = SettingsFor(params);
  const std::string key = settings.Key();
  if (TTiledTexture* found = store->Find(key)) return found;
  TRef<TTiledTexture> texture = Tiles().Create(*screen_, image, settings);
  if (!texture) return nullptr;
  store->Add(key, texture);
  return texture.get();
}

// Runs in two locked phases. The first drains retired textures, preloads a program-drawn texture,
// or queues an existing tiled texture for upload. Otherwise it keeps the settings and drops both
// locks for the decode, then locks again and checks readiness and the store once more, because the
// drawer may have closed meanwhile.
void T3DDrawer::PrepareImage(TDrawerPicture& image, const TImageDrawParams& params) {
  TTileSettings settings;
  {
    std::lock_guard drawerLock(DrawerLock());
    std::lock_guard drawingLock(DrawingLock());
    if (!IsReady()) return;
    retired_->Drain();
    if (TCustomTexture* own = image.OwnTexture()) {
      own->Preload();
      return;
    }
    TTextureStore2* store = StoreFor(image, true);
    if (!store) return;
    settings = SettingsFor(params);
    if (TTiledTexture* found = store->Find(settings.Key())) {
      Tiles().Queue(TRef<TTiledTexture>(found));
      return;
    }
  }
  // The pixels are decoded without the drawer's locks: preparing runs on the
  // slide loader's thread, and a large picture's decode must not hold up the
  // frames the drawing thread is making meanwhile. Only the texture's
  // uploads, paced, happen on the drawing thread.
  TRef<TPixelImage> bitmap = image.PictureBitmap(settings.level);
  const TSize full = image.PictureSize();
  std::lock_guard drawerLock(DrawerLock());
  std::lock_guard drawingLock(DrawingLock());
  if (!IsReady()) return;
  TTextureStore2* store = StoreFor(image, true);
  if (!store) return;
  const std::string key = settings.Key();
  // Looked up again because a draw on another thread may have made the same texture during the
  // decode; only one copy is kept.
  TRef<TTiledTexture> texture(store->Find(key));
  if (!texture) {
    // Nobody made it while the picture was decoding.
    texture = Tiles().Create(*screen_, std::move(bitmap), full, settings);
    if (!texture) return;
    store->Add(key, texture);
  }
  Tiles().Queue(std::move(texture));
}

// Drops every drawer's store from the picture, but only this drawer's retired list is drained
// here.
void T3DDrawer::ReleaseImage(TDrawerPicture& image) {
  std::lock_guard drawerLock(DrawerLock());
  std::lock_guard drawingLock(DrawingLock());
  if (TImageStore* shared = image.SharedStore()) {
    // Every drawer's store goes; each hands its textures to its own drawer.
    shared->DetachAttachments<TTextureStore2>([](const TTextureStore2&) { return true; }).clear();
  }
  retired_->Drain();
}

// Gives an inactive grade when there is no mode, no first lookup or no shader support. Cube mode
// uses ColorGrading and any other mode ColorGradeLinear. A missing second lookup, or one equal to
// the first, reuses the first's device texture. The grade is active only when both device textures
// exist.
T3DDrawer::TGrade T3DDrawer::GradeOf(TColorGradeMode mode, const TRef<TColorGradeLookup>& lookup1,
                                     const TRef<TColorGradeLookup>& lookup2, float weight) {
  TGrade grade;
  if (mode == TColorGradeMode::None || !lookup1 || ShaderLevel() == 0) return grade;
  grade.shader =
      mode == TColorGradeMode::Cube ? TDrawerShader::ColorGrading : TDrawerShader::ColorGradeLinear;
  grade.lookup1 = lookup1->DeviceTexture(*screen_);
  grade.lookup2 = lookup2 && lookup2 != lookup1 ? lookup2->DeviceTexture(*screen_) : grade.lookup1;
  grade.weight = weight;
  grade.active = grade.lookup1 && grade.lookup2;
  return grade;
}

// The draw's own grade takes priority. The picture's managed cube is kept in this drawer's store
// and applied as one cube at weight 0, with the same lookup in both slots.
T3DDrawer::TGrade T3DDrawer::ResolveGrade(TDrawerPicture* image, const TImageDrawParams& params) {
  if (params.gradeMode != TColorGradeMode::None && params.lookup1)
    return GradeOf(params.gradeMode, params.lookup1, params.lookup2, params.gradeWeight);
  if (image && image->ColorLookup() && ShaderLevel() > 0)
    if (TTextureStore2* store = StoreFor(*image, true))
      if (TColorGradeLookup* managed = store->ManagedGrade(image->ColorLookup())) {
        const TRef<TColorGradeLookup> lookup(managed);
        return GradeOf(TColorGradeMode::Cube, lookup, lookup, 0);
      }
  return {};
}

// The stack is popped even when Push fails, which keeps pushes and pops balanced. The weight goes
// to constant 0, and the lookups go to stages FIRSTSTAGE and FIRSTSTAGE+1 (1 and 2 from
// DrawPicture, which leaves stage 0 for the picture).
bool T3DDrawer::BindGrade(const TGrade& grade, int firstStage) {
  if (!grade.active) return false;
  if (!shaderStack_.Push(*screen_, Shader(grade.shader))) {
    // A shader the device refused grades nothing.
    shaderStack_.Pop(*screen_);
    return false;
  }
  const float constants[4] = {grade.weight, 0, 0, 0};
  screen_->SetShaderConstants(0, constants, 1);
  screen_->SetTexture(firstStage, grade.lookup1.get());
  screen_->SetTexture(firstStage + 1, grade.lookup2.get());
  return true;
}

// Undoes BindGrade: it unbinds both lookup stages before restoring the previous shader.
void T3DDrawer::UnbindGrade(const TGrade&, int firstStage) {
  screen_->SetTexture(firstStage, nullptr);
  screen_->SetTexture(firstStage + 1, nullptr);
  shaderStack_.Pop(*screen_);
}

// Draws nothing when the drawer is not ready, at zero alpha, or when the source clamped into the
// picture is empty. The !(x > 0) form also rejects NaN.
void T3DDrawer::DrawImage(TDrawerPicture& image, const TPoint3F& position, const TImageDrawParams& params,
                          const TPoint3F& xAxis, const TPoint3F& yAxis, const TPointF& viewOffset) {
  if (!IsReady() || params.Alpha() == 0) return;
  const TCustomTexture* own = image.OwnTexture();
  const TSize full = own ? own->Size() : image.PictureSize();
  if (full.width <= 0 || full.height <= 0) return;
  TRectF source{0, 0, float(full.width), float(full.height)};
  if (!params.Whole())
    source = {std::clamp(params.sourceRect.left, 0.0f, source.right),
              std::clamp(params.sourceRect.top, 0.0f, source.bottom),
              std::clamp(params.sourceRect.right, 0.0f, source.right),
              std::clamp(params.sourceRect.bottom, 0.0f, source.bottom)};
  if (!(source.Width() > 0) || !(source.Height() > 0)) return;
  // The view offset moves the corner back along the axes. Example: position (100,100), viewOffset
  // (10,5), with unit x and y axes, gives (90,95) before shift_ is added.
  const TPoint3F corner = Shifted(position - xAxis * viewOffset.x - yAxis * viewOffset.y);
  DrawPicture(image, corner, source, params, xAxis, yAxis);
}

void T3DDrawer::DrawPicture(TDrawerPicture& image, const TPoint3F& corner, const TRectF& source,
                            const TImageDrawParams& params, const TPoint3F& xAxis, const TPoint3F& yAxis) {
  const uint32_t alpha = uint32_t(params.Alpha()) << 24;
  // The quad is noted before drawing, so a recording blur's dirty rectangle covers it even if no
  // texture ends up drawn.
  NoteQuad(corner, xAxis * source.Width(), yAxis * source.Height());
  const TGrade grade = ResolveGrade(&image, params);
  const bool graded = BindGrade(grade, 1);

  if (TCustomTexture* own = image.OwnTexture()) {
    // A picture the program drew: as it is, white at the opacity.
    own->SetOpacity(params.Alpha());
    own->SetPointFilter(!params.Smooth());
    const uint32_t c = alpha | 0x00FFFFFFu;
    const uint32_t colours[4] = {c, c, c, c};
    TCustomTexture* textures[1] = {own};
    const TPoint3F x = xAxis * source.Width(), y = yAxis * source.Height();
    if (params.featherEdges)
      screen_->DrawFeatheredGrid(textures, 1, 15, colours, &source, x, y, {0, 0}, corner);
    else
      screen_->DrawTexturedQuad(textures, colours, &source, x, y, {0, 0}, corner, 1);
  } else if (TTiledTexture* texture = TiledTextureFor(image, params)) {
    // The tint colour (white unless tinted) at the opacity is the vertex
    // colour; it modulates the picture when it is not white.
    const uint32_t tint = params.tintColor & 0x00FFFFFFu;
    // Example: tintColor 0x80FF0000 leaves tint 0xFF0000, which is not white, so modulation is
    // switched on for this draw only.
    const bool tinted = params.tint || tint != 0x00FFFFFFu;
    if (tinted) screen_->SetModulateColor(true);
    TTiledDraw draw;
    draw.corner = corner;
    draw.xAxis = xAxis;
    draw.yAxis = yAxis;
    draw.source = source;
    draw.colour = alpha | tint;
    draw.feather = params.featherEdges;
    draw.pointFilter = !params.Smooth();
    draw.lodBias = params.mipLodBias;
    // tiles_ exists here because TiledTextureFor went through Tiles(). Remaining() passes what is
    // left of this frame's upload budget.
    texture->Draw(*screen_, draw, tiles_->Remaining());
    if (tinted) screen_->SetModulateColor(false);
  }
  if (graded) UnbindGrade(grade, 1);
}

}  // namespace zol

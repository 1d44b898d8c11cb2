/*
 * Keeps vertices in a CPU shadow copy laid out by the vertex layout and mirrors them into a GL
 * buffer, with a vertex array describing each attribute. Upload packs records into the shadow and
 * sends the written range. sent_ keeps the sorted, merged ranges the buffer holds, so MakeResident
 * sends only the gaps a draw needs. An upload starting at vertex 0 gives the buffer fresh storage
 * and forgets every sent range. attributeArrays_ has bit i set for each attribute i read from the
 * buffer.
 */
#include "render/gl/gl_vertex_list.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "foundation/assertion.h"
#include "render/gl/gl_call.h"
#include "render/gl/gl_dev_store.h"
#include "render/gl/gl_error.h"

namespace zol {

TRef<T3DVertexListGL> T3DVertexListGL::Create(TGLDevStore& store, int count, TVertexFormat format,
                                              int texSets, TDeviceError& error) {
  auto list = MakeRef<T3DVertexListGL>(store, count, format, texSets);
  if (!list->Allocate(error)) return nullptr;
  return list;
}

T3DVertexListGL::T3DVertexListGL(TGLDevStore& store, int count, TVertexFormat format, int texSets)
    : T3DVertexList(count, format, texSets), store_(&store), layout_(ComposeVertexLayout(format, texSets)) {
  store.Register(this);
}

bool T3DVertexListGL::Allocate(TDeviceError& error) {
  TakeGLError();
  // Capacity times stride bytes, zero-filled, matching the GL buffer's size.
  shadow_.assign(size_t(Capacity()) * layout_.stride, 0);
  buffer_ = GenBuffer();
  vertexArray_ = GenVertexArray();
  TGLStateCache& cache = store_->Cache();
  // The vertex array is bound first so the enables and pointers below are recorded in it; each
  // pointer captures the buffer bound to GL_ARRAY_BUFFER at that moment.
  cache.BindVertexArray(vertexArray_.Get());
  cache.BindArrayBuffer(buffer_.Get());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadow_.size()), nullptr, GL_STREAM_DRAW);
  // By GL convention, byte offsets into the bound buffer are passed as pointers.
  auto at = [](int offset) { return reinterpret_cast<const void*>(intptr_t(offset)); };
  GLsizei stride = layout_.stride;
  auto enable = [&](GLuint attribute) {
    glEnableVertexAttribArray(attribute);
    attributeArrays_ |= 1u << attribute;
  };
  enable(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
  // Colours are ARGB words, bytes B, G, R, A: GL reads that order as BGRA.
  if (layout_.diffuse >= 0) {
    enable(1);
    // For example, ARGB 0xFF8040C0 is stored as bytes C0 40 80 FF and read as RGBA of about 0.50,
    // 0.25, 0.75 and 1.0.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(layout_.diffuse));
  }
  if (layout_.specular >= 0) {
    enable(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(layout_.specular));
  }
  if (layout_.normal >= 0) {
    enable(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(layout_.normal));
  }
  // Texture coordinate sets take attributes 4 upward, one per set.
  for (int i = 0; i < TexCoordSets(); ++i) {
    enable(GLuint(4 + i));
    glVertexAttribPointer(GLuint(4 + i), 2, GL_FLOAT, GL_FALSE, stride, at(layout_.texCoords[i]));
  }
  error = TakeGLError();
  return error == TDeviceError::Ok;
}

void T3DVertexListGL::SetRange(int first, int count, TPrimitiveType primitiveType) {
  ZOL_CHECK(primitiveType <= TPrimitiveType::TriangleFan, "Wrong primitive type");
  TDeviceLockGuard lock(DeviceLock());
  StoreRange(first, count, primitiveType);
  SetLastError(TDeviceError::Ok);
}

void T3DVertexListGL::MarkSent(int first, int end) {
  // Sorting then merging joins overlapping or touching ranges: [0,10) and [10,20) become [0,20),
  // and [5,8) is absorbed.
  sent_.emplace_back(first, end);
  std::sort(sent_.begin(), sent_.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& r : sent_) {
    if (!merged.empty() && r.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  sent_.swap(merged);
}

void T3DVertexListGL::Send(int first, int end) {
  const size_t stride = size_t(layout_.stride);
  store_->Cache().BindArrayBuffer(buffer_.Get());
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(size_t(first) * stride), GLsizeiptr(size_t(end - first) * stride),
                  shadow_.data() + size_t(first) * stride);
  // Counts bytes sent; it is not reset here.
  bytesSent_ += int64_t(end - first) * layout_.stride;
  MarkSent(first, end);
}

void T3DVertexListGL::MakeResident(int first, int count) {
  if (count <= 0) return;
  const int end = first + count;
  // The usual case: the last upload covers the range.
  for (const auto& r : sent_)
    if (r.first <= first && end <= r.second) return;
  // The gaps between the sent ranges, found before sending (which merges
  // the list).
  std::vector<std::pair<int, int>> gaps;
  // Walks the sorted ranges and collects the uncovered stretches. For example, with sent [0,10)
  // and [20,30), a request for [5,25) yields one gap, [10,20).
  int at = first;
  for (const auto& r : sent_) {
    if (r.second <= at) continue;
    if (r.first >= end) break;
    if (r.first > at) gaps.emplace_back(at, r.first);
    at = std::max(at, r.second);
  }
  if (at < end) gaps.emplace_back(at, end);
  for (const auto& [gapFirst, gapEnd] : gaps) Send(gapFirst, gapEnd);
}

bool T3DVertexListGL::Upload(int firstVertex, const TVertexRecord* records, int count, int fromIndex) {
  TGLCall call(store_.get());
  if (!call.Bound()) return Fail(TDeviceError::Other);
  if (count <= 0) return Succeed();
  // Written as firstVertex > Capacity - count so that firstVertex + count cannot overflow; count
  // <= Capacity is checked first.
  if (!records || firstVertex < 0 || fromIndex < 0 || count > Capacity() || firstVertex > Capacity() - count)
    return Fail(TDeviceError::InvalidCall);
  const TVertexLayout& l = layout_;
  uint8_t* out = shadow_.data() + size_t(firstVertex) * l.stride;
  for (int i = 0; i < count; ++i, out += l.stride) {
    const TVertexRecord& r = records[fromIndex + i];
    std::memcpy(out, &r.x, 12);
    if (l.diffuse >= 0) std::memcpy(out + l.diffuse, &r.diffuse, 4);
    if (l.specular >= 0) std::memcpy(out + l.specular, &r.specular, 4);
    if (l.normal >= 0) std::memcpy(out + l.normal, &r.nx, 12);
    for (int t = 0; t < TexCoordSets(); ++t) std::memcpy(out + l.texCoords[t], r.uv[t], 8);
  }
  if (firstVertex == 0) {
    // Fresh storage: the device may still be drawing from the old one, and
    // writing into storage nothing uses yet never waits for it.
    store_->Cache().BindArrayBuffer(buffer_.Get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadow_.size()), nullptr, GL_STREAM_DRAW);
    // The new storage holds nothing, so any vertices beyond this upload must be sent again by
    // MakeResident.
    sent_.clear();
  }
  Send(firstVertex, firstVertex + count);
  // When kCheckEveryCall is off, GL errors are not collected here and the upload reports success.
  if (!kCheckEveryCall) return Succeed();
  TDeviceError error = TakeGLError();
  return error == TDeviceError::Ok ? Succeed() : Fail(error);
}

void T3DVertexListGL::DetachFromDevice(bool) {
  // Unlike Dispose, this does not unregister; clearing store_ makes the later Dispose skip the
  // release.
  store_->Discard(vertexArray_);
  store_->Discard(buffer_);
  store_ = nullptr;
}

void T3DVertexListGL::Dispose() {
  {
    TDeviceLockGuard lock(DeviceLock());
    if (store_) {
      store_->Discard(vertexArray_);
      store_->Discard(buffer_);
      store_->Unregister(this);
      store_ = nullptr;
    }
  }
  T3DVertexList::Dispose();
}

}  // namespace zol

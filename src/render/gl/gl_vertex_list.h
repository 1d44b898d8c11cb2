// T3DVertexListGL: a vertex buffer in its composed format with the vertex
// array that describes it, and a copy in system memory. Uploading from the
// first vertex on starts the buffer afresh (the device keeps drawing from
// the old storage meanwhile) and sends only the vertices given; vertices a
// draw needs that the device has not received since (an earlier upload past
// the new ones) are sent from the copy when drawn. Owned by its creator;
// calls hold the device lock.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "render/gl/gl_device_member.h"
#include "render/gl/gl_name.h"
#include "render/vertex_list_3d.h"

namespace zol {

class TGLDevStore;

class T3DVertexListGL : public T3DVertexList, public TGLDeviceMember {
 public:
  static TRef<T3DVertexListGL> Create(TGLDevStore& store, int count, TVertexFormat format, int texSets,
                                      TDeviceError& error);
  T3DVertexListGL(TGLDevStore& store, int count, TVertexFormat format, int texSets);

  void SetRange(int first, int count, TPrimitiveType primitiveType) override;
  bool Upload(int firstVertex, const TVertexRecord* records, int count, int fromIndex) override;

  bool Alive() const { return store_ != nullptr; }
  TGLDevStore* Store() const { return store_.get(); }
  unsigned int VertexArray() const { return vertexArray_.Get(); }
  const TVertexLayout& Layout() const { return layout_; }
  // Bit i: attribute i comes from the buffer.
  uint32_t AttributeArrays() const { return attributeArrays_; }
  // Sends vertices FIRST .. FIRST + COUNT to the device where it lacks them.
  // The context is current.
  void MakeResident(int first, int count);
  // Bytes sent to the device so far (uploads and catching up).
  int64_t BytesSent() const { return bytesSent_; }

  void DetachFromDevice(bool contextUsable) override;
  T3DDeviceObject& DeviceObject() override { return *this; }

 protected:
  void Dispose() override;

 private:
  bool Allocate(TDeviceError& error);
  void Send(int first, int end);
  void MarkSent(int first, int end);

  TRef<TGLDevStore> store_;
  TVertexLayout layout_;
  uint32_t attributeArrays_ = 0;
  std::vector<uint8_t> shadow_;
  // Vertex ranges [first, end) the device holds as the copy does, since the
  // storage was last started afresh; sorted and apart.
  std::vector<std::pair<int, int>> sent_;
  int64_t bytesSent_ = 0;
  TGLName buffer_;
  TGLName vertexArray_;
};

}  // namespace zol

#pragma once

#include "engine/core/JS_MATRIX4.h"
#include "engine/core/JS_VECTOR3.h"

namespace QOR {

// The camera that looks at the 2-D plane z = 0: with a 45-degree vertical field
// of view it shows the plane from 0 to width and from 0 to height.
class JCCamera {
 public:
  // Identity view, vectors 0, then Setup(width, height).
  JCCamera(float width, float height);

  // Places the eye over the middle of a width by height screen and updates the view.
  void Setup(float width, float height);
  // Rebuilds the view matrix (left-handed look-at, row vectors) from eye, direction and up.
  void UpdateView();

  const JS_MATRIX4& GetView() const { return view_; }
  const JS_VECTOR3& GetEye() const { return eye_; }
  const JS_VECTOR3& GetDirection() const { return direction_; }
  const JS_VECTOR3& GetUp() const { return up_; }
  const JS_VECTOR3& GetRight() const { return right_; }

 private:
  JS_MATRIX4 view_;
  JS_VECTOR3 eye_;
  JS_VECTOR3 direction_;
  JS_VECTOR3 up_;
  JS_VECTOR3 right_;
};

}  // namespace QOR

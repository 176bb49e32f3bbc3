// Built as a release build builds the device (NDEBUG), for the GL check's test.
#ifndef NDEBUG
#define NDEBUG
#endif

#include <epoxy/gl.h>

#include "engine/platform/JCGLCheck.h"

namespace QOR {

void EnableNoCapabilityReleaseBuilt() { glCheck(glEnable(0xFFFF)); }

}  // namespace QOR

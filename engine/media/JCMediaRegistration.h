#pragma once

namespace QOR {

// Makes the application create this layer's renderer and sound system (instead
// of its placeholders) when it starts. Call before JCApplication::Init.
void RegisterMediaFactories();

}  // namespace QOR

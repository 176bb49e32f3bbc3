// How the engine finds its renderer and sound system: the application owns the
// ones the media layer's registration makes, and publishes them; nothing else does.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/JCApplication.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JIResourceMedia.h"
#include "engine/media/JCMediaRegistration.h"
#include "engine/media/drawing/JCRenderer.h"
#include "engine/media/sound/JCSoundSystem.h"
#include "engine/media/testing/JCRecordingRenderer.h"
#include "engine/platform/testing/JCTestPlatform.h"

namespace QOR {
namespace {

// What the application makes and starts itself.
std::unique_ptr<JIAppRenderer> MakeRecordingRenderer() {
  return std::make_unique<JCRenderer>(JCRecordingRenderer::DeviceFactory());
}

// Regression: the renderer and the sound system made themselves the engine's
// ones when constructed (and the renderer became the texture store in Init), so
// any second instance, a test's or a tool's, silently replaced the application's.
TEST(MediaRegistrationTest, ConstructingARendererOrASoundSystemPublishesNothing) {
  JCRecordingRenderer renderer(JCRecordingRenderer::Publish::No);
  ASSERT_TRUE(renderer.Ok());
  JCSoundSystem sound;
  EXPECT_EQ(Renderer, nullptr);
  EXPECT_EQ(GetTextureStore(), nullptr);
  EXPECT_EQ(Sound, nullptr);
  EXPECT_EQ(GetSoundLoader(), nullptr);
}

// The one path: the registration tells the application how to make and publish
// them; the application owns them, publishes them in Init and withdraws them at
// Shutdown before deleting them.
TEST(MediaRegistrationTest, TheApplicationOwnsAndPublishesWhatTheRegistrationMakes) {
  JCTestPlatform platform;
  JCApplication& application = JCApplication::Instance();
  JSMediaServices services;
  services.makeRenderer = MakeRecordingRenderer;
  services.makeSound = CreateJCSoundSystem;
  services.publish = PublishMedia;
  application.SetMediaServices(services);
  EXPECT_EQ(application.Init("Title"), kStatusNoCallback);  // no init callback here
  ASSERT_NE(Renderer, nullptr);
  EXPECT_EQ(static_cast<JIAppRenderer*>(Renderer), application.GetRenderer());
  EXPECT_EQ(GetTextureStore(), Renderer);
  ASSERT_NE(Sound, nullptr);
  EXPECT_EQ(static_cast<JIAppSound*>(Sound), application.GetSound());
  EXPECT_EQ(GetSoundLoader(), Sound);
  EXPECT_TRUE(platform.MessageBoxes().empty());  // the null backend is a sound device

  EXPECT_EQ(application.Shutdown(), kStatusOk);
  EXPECT_EQ(application.GetRenderer(), nullptr);
  EXPECT_EQ(application.GetSound(), nullptr);
  EXPECT_EQ(Renderer, nullptr);
  EXPECT_EQ(GetTextureStore(), nullptr);
  EXPECT_EQ(Sound, nullptr);
  EXPECT_EQ(GetSoundLoader(), nullptr);
  application.SetMediaServices({});
}

// The application's placeholders are no media objects: publishing them publishes none.
TEST(MediaRegistrationTest, PlaceholdersPublishNothing) {
  JCTestPlatform platform;
  JCApplication& application = JCApplication::Instance();
  JSMediaServices services;
  services.publish = PublishMedia;
  application.SetMediaServices(services);
  application.Init("Title");
  EXPECT_NE(application.GetRenderer(), nullptr);
  EXPECT_EQ(Renderer, nullptr);
  EXPECT_EQ(GetTextureStore(), nullptr);
  EXPECT_EQ(Sound, nullptr);
  application.Shutdown();
  application.SetMediaServices({});
}

}  // namespace
}  // namespace QOR

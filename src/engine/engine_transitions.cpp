#include "engine/engine_transitions.h"

#include "engine/slide_producer.h"
#include "transitions/custom_transition_factory.h"
#include "transitions/slide_transition_driver.h"

namespace zol {
namespace {

// The transition slide of a custom transition, made by the producer of the
// slide it leaves; none for slides no producer made.
TRef<TZolSlide> TransitionSlideOf(const TTransitionSlideRequest& request) {
  auto* producer = dynamic_cast<TSlideProducer*>(request.outgoing.Producer());
  return producer ? producer->CreateCustomSlide(request.section) : nullptr;
}

}  // namespace

void InstallEngineTransitions() {
  InstallTransitions();
  InstallCustomTransitions(TransitionSlideOf);
}

}  // namespace zol

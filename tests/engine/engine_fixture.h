// Test helpers for the playback engine: shows built from project texts (no
// package: slides without pictures), and the slide producer over them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_container.h"

#include "engine/slide_producer.h"
#include "foundation/ini_file.h"
#include "model/show/zol_source.h"

namespace zol::test {

inline TRef<TZolSource> SourceOf(std::string_view text) {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  EXPECT_TRUE(tree->Load(text));
  return MakeRef<TZolSource>(nullptr, tree, TZolSourceSetup{"/opt/zol/zolviewer", 7});
}

// A box object of the slide's tree.
inline std::string BoxObject(std::string_view name, std::string_view items = "Size=100,100\n") {
  return "object " + std::string(name) + ":Box\nGUID=" + std::string(name) + "\n" + std::string(items) +
         "end\n";
}

// A section "Slide<N>" whose root holds ROOTBODY, after ITEMS.
inline std::string SlideSection(int n, std::string_view items = "", std::string_view rootBody = "") {
  return "[Slide" + std::to_string(n) + "]\n" + std::string(items) + "object Container:Root\n" +
         std::string(rootBody) + "end\n";
}

// Three slides with positions 5000, 10000 and 15000 and 1000 ms transitions
// (a push from the palette), repeating; MAINITEMS and EXTRA added.
inline std::string ThreeSlides(std::string_view mainItems = "", std::string_view extra = "") {
  return "[Main]\n" + std::string(mainItems) +
         "object TheEffect:AnEffect\n  time=1000\n  object push:push\n    stdidx=9\n    checked=1\n"
         "    direction=1000\n  end\nend\n"
         "[Times]\nopt_slidescount=3\nopt_synchpos1=5000\nopt_synchpos2=10000\nopt_synchpos3=15000\n" +
         SlideSection(1, "bstyle=1\nbcolor=255\n", BoxObject("A")) + SlideSection(2, "", BoxObject("B")) +
         SlideSection(3, "", BoxObject("C")) + std::string(extra);
}

// The indices of CONTAINERS, "2,3,4".
inline std::string Indices(const std::vector<TRef<TDrawContainer>>& containers) {
  std::string text;
  for (const TRef<TDrawContainer>& container : containers)
    text += (text.empty() ? "" : ",") + std::to_string(container->Index());
  return text;
}

inline TRef<TSlideProducer> ProducerOf(std::string_view text, TSize output = {1920, 1080}) {
  auto producer = MakeRef<TSlideProducer>(SourceOf(text));
  producer->SetOutput(output, false);
  return producer;
}

}  // namespace zol::test

#pragma once

#include <QString>
#include <vector>

// The fixed texts of the privacy page.
namespace privacy_policy_text {

// The product's contact for privacy questions and data removal.
QString contactEmail();
QString contactPhone();

struct Bullet {
  QString lead;  // bold, ends with a blank
  QString body;
};

// A section's content in order: a paragraph (no lead) or a bullet.
struct Block {
  bool paragraph = false;
  QString text;  // the paragraph
  Bullet bullet;
};

struct Section {
  QString title;
  QString icon;
  std::vector<Block> blocks;
  bool contactRows = false;  // the contact rows follow the blocks
};

QString introduction();
const std::vector<Section>& sections();

}  // namespace privacy_policy_text

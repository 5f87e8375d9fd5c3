/*
 * Builds an item's placement matrix by sampling its keys once and using that one pose for both
 * axes and position.
 */
#include "item_placement.h"

namespace tqhost {

tq::Matrix4x3 ItemPlacement(const SceneItem& item, double frame) {
  const Pose pose = SampleMotion(item.keys, frame);
  const Axes axes = AxesOf(pose.heading, pose.pitch, pose.bank);
  tq::Matrix4x3 placement;
  placement.setRows(axes.right, axes.up, axes.forward, pose.position);
  return placement;
}

}  // namespace tqhost

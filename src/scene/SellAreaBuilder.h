// Builds a line's sell area from its data: the cash registers with their counters and tills, the
// workers' and customers' controllers with their points, and the character templates — figures of
// rounded primitives (body, head, arms, legs) that an Animator and a PoseRig make walk, carry and idle.
// Also the scene's floating score texts.
#pragma once

struct CharacterLookData;
struct LineData;
struct SceneData;
class ProductionLine;
class Scene;
class SellArea;
struct Template;

// Registers, controllers and points under the sell area's object; nothing without the data's parts.
void BuildSellArea(Scene& scene, SellArea& sellArea, ProductionLine& line, const LineData& data,
                   const SceneData& sceneData);
// The ScoreTextSpawner and its world text template.
void BuildScoreTexts(Scene& scene);
// A worker or customer figure of the look's colours, size and speeds.
Template WorkerTemplate(const CharacterLookData& look);
Template CostumerTemplate(const CharacterLookData& look);

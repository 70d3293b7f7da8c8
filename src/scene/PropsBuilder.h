// Builds a line's props from PropsData: saw obstacles, travellers, turning platforms and finish ropes.
#pragma once

struct PropsData;
class Scene;
class Transform;

// Under `parent` (the line's built part, so they live only while the line is bought).
void BuildProps(Scene& scene, Transform& parent, const PropsData& props);

// RopeCursor: grows or shrinks a rope at one element, as a nozzle extrudes it.
//
//   RopeCursor cursor(rope);                        // at element 0: new particles appear after its particleA
//   cursor.SetLength(rope.RestLength() + 0.01f);    // RestLength reads the new length at once
//
// The cursor element's rest length takes the change; past one spacing a new particle is inserted,
// below zero the next particle of the piece is taken out. Rebuilds the rope's constraints.
// Cost: O(elements) per call (the rebuild); allocates only when the rope grows past its largest size.
#pragma once

class RopeActor;

class RopeCursor {
public:
    // `spacing` <= 0 takes the rope's mean element rest length.
    explicit RopeCursor(RopeActor& rope, int element = 0, float spacing = 0.0f);

    int Element() const { return element_; }
    void SetElement(int element) { element_ = element; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);

    // Total rest length to reach; a rope cannot shrink below what lies outside the cursor's piece.
    void SetLength(float length);
    void ChangeLength(float delta);

private:
    void Grow(float delta);
    void Shrink(float delta);

    RopeActor* rope_;
    int element_;
    float spacing_ = 0.05f;
    bool warned_ = false;
};

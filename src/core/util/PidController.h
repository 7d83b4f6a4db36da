#pragma once
// A PID regulator for the car's steering and self-righting. Plain data that designers tune;
// Regulate is a handful of float operations and never allocates.
namespace Pellucor::Math {

class PidController {
public:
    float p = 5.0f;           // proportional gain
    float i = 0.5f;           // integral gain
    float d = 0.7f;           // derivative gain
    float value = 0.0f;       // last output
    float derivative = 0.0f;  // last derivative of the error
    float lastError = 0.0f;   // error of the previous step
    float integral = 0.0f;    // accumulated error x time

    PidController() = default;
    PidController(float p_, float i_, float d_) : p(p_), i(i_), d(d_) {}

    // One step: integral += error x dt, derivative = (error - lastError) / dt, output
    // p x error + i x integral + d x derivative. A step of dt 0 keeps the last derivative.
    float Regulate(float error, float dt) {
        integral += error * dt;
        if (dt != 0.0f) derivative = (error - lastError) / dt;
        value = p * error + i * integral + d * derivative;
        lastError = error;
        return value;
    }

    // Forgets the error history; the last output and derivative stay readable.
    void Reset() {
        lastError = 0.0f;
        integral = 0.0f;
    }

    // A new regulator with the gains of `other` and a fresh state.
    static PidController Copy(const PidController& other) { return PidController(other.p, other.i, other.d); }

    template <class V>
    void Fields(V& v) {
        v("p", p);
        v("i", i);
        v("d", d);
        v("value", value);
        v("derivative", derivative);
        v("lastError", lastError);
        v("integral", integral);
    }
};

}  // namespace Pellucor::Math

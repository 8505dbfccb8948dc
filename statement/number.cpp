// SPDX-License-Identifier: MIT
#include "statement/number.h"

namespace fn::statement {

namespace {

constexpr uint64_t kOne = 1;
constexpr uint64_t kMantissaMask = (kOne << 52) - 1;

uint64_t BitsOf(double d) {
  uint64_t bits;
  __builtin_memcpy(&bits, &d, sizeof bits);
  return bits;
}

double FromBits(uint64_t bits) {
  double d;
  __builtin_memcpy(&d, &bits, sizeof d);
  return d;
}

// A whole number of up to kLimbs 16-bit limbs, lowest first: 16-bit limbs
// keep every product and quotient within 32 bits, which real mode does
// without a library. Large enough for a 255-digit literal shifted by 64
// bits, and for any double's whole part or fraction.
class Big {
 public:
  static constexpr int kLimbs = 72;

  bool IsZero() const { return size_ == 0; }

  // this = this * m + add.
  void MulAdd(uint16_t m, uint16_t add) {
    uint32_t carry = add;
    for (int i = 0; i < size_; ++i) {
      const uint32_t p = static_cast<uint32_t>(limb_[i]) * m + carry;
      limb_[i] = static_cast<uint16_t>(p);
      carry = p >> 16;
    }
    if (carry != 0 && size_ < kLimbs) limb_[size_++] = static_cast<uint16_t>(carry);
  }

  // this /= d; gives the remainder.
  uint16_t DivSmall(uint16_t d) {
    uint32_t rest = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const uint32_t v = rest << 16 | limb_[i];
      limb_[i] = static_cast<uint16_t>(v / d);
      rest = v % d;
    }
    Trim();
    return static_cast<uint16_t>(rest);
  }

  int BitLength() const {
    if (size_ == 0) return 0;
    int bits = 16 * (size_ - 1);
    for (uint16_t top = limb_[size_ - 1]; top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool Bit(int i) const { return i / 16 < size_ && (limb_[i / 16] >> (i % 16) & 1) != 0; }

  // The bits from `from` on, up to 64 of them.
  uint64_t BitsFrom(int from) const {
    uint64_t v = 0;
    for (int i = 63; i >= 0; --i) v = v << 1 | (Bit(from + i) ? 1 : 0);
    return v;
  }

  bool AnyBitBelow(int end) const {
    for (int i = 0; i < end; ++i)
      if (Bit(i)) return true;
    return false;
  }

  void ShiftLeft(int bits) {
    for (; bits > 0; --bits) Double(false);
  }

  // this = 2 * this + bit.
  void Double(bool bit) {
    uint16_t carry = bit ? 1 : 0;
    for (int i = 0; i < size_; ++i) {
      const uint16_t top = limb_[i] >> 15;
      limb_[i] = static_cast<uint16_t>(limb_[i] << 1 | carry);
      carry = top;
    }
    if (carry != 0 && size_ < kLimbs) limb_[size_++] = carry;
  }

  bool AtLeast(const Big& other) const {
    if (size_ != other.size_) return size_ > other.size_;
    for (int i = size_ - 1; i >= 0; --i)
      if (limb_[i] != other.limb_[i]) return limb_[i] > other.limb_[i];
    return true;
  }

  // this -= other, which is at most this.
  void Subtract(const Big& other) {
    uint32_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const uint32_t o = (i < other.size_ ? other.limb_[i] : 0) + borrow;
      borrow = limb_[i] < o ? 1 : 0;
      limb_[i] = static_cast<uint16_t>(limb_[i] + (borrow << 16) - o);
    }
    Trim();
  }

  void Set(uint64_t v) {
    size_ = 0;
    for (; v != 0; v >>= 16) limb_[size_++] = static_cast<uint16_t>(v);
  }

  // The bits from `from` on, which must be fewer than 16, taken out.
  uint16_t TakeFrom(int from) {
    uint16_t v = 0;
    for (int i = 15; i >= 0; --i) v = static_cast<uint16_t>(v << 1 | (Bit(from + i) ? 1 : 0));
    const int whole = from / 16;
    if (whole < size_) {
      limb_[whole] &= static_cast<uint16_t>((1u << (from % 16)) - 1);
      size_ = whole + 1;
      Trim();
    }
    return v;
  }

 private:
  void Trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }

  uint16_t limb_[kLimbs];
  int size_ = 0;
};

// q x 2^e2, plus less than one unit of q where `sticky`, as the nearest
// double, ties to even; q is not zero.
double Compose(uint64_t q, int e2, bool sticky, bool negative) {
  while ((q >> 63) == 0) q <<= 1, --e2;
  int exponent = e2 + 63;  // the value lies in [2^exponent, 2^(exponent+1))
  const bool normal = exponent >= -1022;
  const int shift = normal ? 11 : 11 + (-1022 - exponent);
  uint64_t kept = 0;
  bool up = false;
  if (shift < 64) {
    kept = q >> shift;
    const uint64_t rest = q & ((kOne << shift) - 1);
    const uint64_t half = kOne << (shift - 1);
    up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  } else if (shift == 64) {
    const uint64_t half = kOne << 63;
    up = q > half || (q == half && sticky);
  }
  if (up) ++kept;
  uint64_t bits = kept;  // below 2^-1022; 2^52 there is 2^-1022 itself
  if (normal) {
    if (kept == kOne << 53) kept >>= 1, ++exponent;
    bits = exponent > 1023 ? uint64_t{0x7FF} << 52
                           : static_cast<uint64_t>(exponent + 1023) << 52 | (kept & kMantissaMask);
  }
  if (negative) bits |= kOne << 63;
  return FromBits(bits);
}

// digits x 10^-fraction as the nearest double.
double Nearest(const Big& digits, int fraction, bool negative) {
  if (digits.IsZero()) return FromBits(negative ? kOne << 63 : 0);
  const int a = digits.BitLength();
  if (fraction == 0) {
    if (a <= 64) return Compose(digits.BitsFrom(0), 0, false, negative);
    return Compose(digits.BitsFrom(a - 64), a - 64, digits.AnyBitBelow(a - 64), negative);
  }
  // The quotient digits x 2^k / 10^fraction, with k chosen so that it
  // takes 63 or 64 bits, by long division a bit at a time.
  Big divisor;
  divisor.Set(1);
  for (int i = 0; i < fraction; ++i) divisor.MulAdd(10, 0);
  const int k = divisor.BitLength() - a + 63;
  int zeros = k;  // the dividend is digits followed by k zero bits
  if (k < 0) {
    divisor.ShiftLeft(-k);
    zeros = 0;
  }
  Big rest;
  uint64_t q = 0;
  for (int i = a + zeros - 1; i >= 0; --i) {
    rest.Double(i >= zeros && digits.Bit(i - zeros));
    q <<= 1;
    if (rest.AtLeast(divisor)) {
      rest.Subtract(divisor);
      q |= 1;
    }
  }
  return Compose(q, -k, !rest.IsZero(), negative);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t Put(char c, char* out, size_t length, size_t size) {
  if (length + 1 < size) out[length++] = c;
  if (size > 0) out[length] = '\0';
  return length;
}

}  // namespace

bool ReadNumber(const char* text, size_t length, Literal* out) {
  if (length == 0 || length > kMaxNumberLength) return false;
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++i;
  Big digits;
  int count = 0, fraction = 0;
  bool point = false;
  for (; i < length; ++i) {
    if (IsDigit(text[i])) {
      ++count;
      if (point) ++fraction;
      digits.MulAdd(10, static_cast<uint16_t>(text[i] - '0'));
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  *out = Literal{};
  if (!point && digits.BitLength() <= 53) {
    const auto whole = static_cast<int64_t>(digits.BitsFrom(0));
    out->kind = ValueKind::Integer;
    out->integer = negative ? -whole : whole;
  } else {
    out->kind = ValueKind::Floating;
    out->floating = Nearest(digits, fraction, negative);
  }
  return true;
}

// Straight from the bits, so every magnitude is exact: value = mantissa x
// 2^exponent.
uint16_t WholeLow16(double value) {
  const uint64_t bits = BitsOf(value);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased == 0x7FF || biased == 0) return 0;  // infinity, NaN; zero and below 1
  const uint64_t mantissa = (bits & kMantissaMask) | kOne << 52;
  const int exponent = biased - 1075;
  uint16_t low = 0;
  if (exponent >= 16) {
    low = 0;
  } else if (exponent >= 0) {
    low = static_cast<uint16_t>(mantissa << exponent);
  } else if (exponent > -53) {
    low = static_cast<uint16_t>(mantissa >> -exponent);
  }
  if (bits >> 63) low = static_cast<uint16_t>(0x10000 - low);
  return low;
}

// By division of 16-bit limbs: real mode has no 64-bit division.
size_t AppendWhole(uint64_t n, char* out) {
  Big big;
  big.Set(n);
  char reversed[20];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + big.DivSmall(10));
  } while (!big.IsZero());
  for (size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

size_t AppendDouble(double value, char* out, size_t length, size_t size) {
  const uint64_t bits = BitsOf(value);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const uint64_t fraction = bits & kMantissaMask;
  if (bits >> 63) length = Put('-', out, length, size);
  if (biased == 0x7FF) {
    for (const char* p = fraction != 0 ? "nan" : "inf"; *p != '\0'; ++p)
      length = Put(*p, out, length, size);
    return length;
  }
  if (biased == 0 && fraction == 0) return Put('0', out, length, size);

  // The exact value's first 17 significant digits, whether any digit after
  // them is not zero, and the power of ten of the first.
  const uint64_t mantissa = biased != 0 ? fraction | kOne << 52 : fraction;
  const int e = biased != 0 ? biased - 1075 : -1074;
  constexpr int kKept = 17;
  char sig[kKept];
  int count = 0, power = -1;
  bool sticky = false;
  Big whole, part;  // part / 2^scale is the fraction
  int scale = 0;
  if (e >= 0) {
    whole.Set(mantissa);
    whole.ShiftLeft(e);
  } else {
    scale = -e;
    whole.Set(scale < 64 ? mantissa >> scale : 0);
    part.Set(scale < 64 ? mantissa & ((kOne << scale) - 1) : mantissa);
  }
  if (!whole.IsZero()) {
    char digits[320];  // a double's whole part has at most 309
    int n = 0;
    while (!whole.IsZero()) digits[n++] = static_cast<char>('0' + whole.DivSmall(10));
    power = n - 1;
    for (int i = n - 1; i >= 0; --i) {
      if (count < kKept)
        sig[count++] = digits[i];
      else
        sticky = sticky || digits[i] != '0';
    }
  }
  while (count < kKept && !part.IsZero()) {
    part.MulAdd(10, 0);
    const auto d = static_cast<char>('0' + part.TakeFrom(scale));
    if (count == 0 && d == '0') {
      --power;
      continue;
    }
    sig[count++] = d;
  }
  sticky = sticky || !part.IsZero();
  while (count < kKept) sig[count++] = '0';

  // Fifteen of them, rounded to nearest, ties to even.
  constexpr int kPrecision = 15;
  for (int i = kPrecision + 1; i < kKept; ++i) sticky = sticky || sig[i] != '0';
  const char next = sig[kPrecision];
  if (next > '5' || (next == '5' && (sticky || (sig[kPrecision - 1] - '0') % 2 != 0))) {
    int i = kPrecision - 1;
    for (; i >= 0 && sig[i] == '9'; --i) sig[i] = '0';
    if (i >= 0) {
      ++sig[i];
    } else {
      sig[0] = '1';
      ++power;
    }
  }
  int last = kPrecision;  // the significant digits without trailing zeros
  while (last > 1 && sig[last - 1] == '0') --last;

  if (power < -4 || power >= kPrecision) {
    length = Put(sig[0], out, length, size);
    if (last > 1) length = Put('.', out, length, size);
    for (int i = 1; i < last; ++i) length = Put(sig[i], out, length, size);
    length = Put('e', out, length, size);
    length = Put(power < 0 ? '-' : '+', out, length, size);
    const int p = power < 0 ? -power : power;
    if (p >= 100) length = Put(static_cast<char>('0' + p / 100), out, length, size);
    length = Put(static_cast<char>('0' + p / 10 % 10), out, length, size);
    return Put(static_cast<char>('0' + p % 10), out, length, size);
  }
  if (power < 0) {
    length = Put('0', out, length, size);
    length = Put('.', out, length, size);
    for (int i = power + 1; i < 0; ++i) length = Put('0', out, length, size);
    for (int i = 0; i < last; ++i) length = Put(sig[i], out, length, size);
    return length;
  }
  for (int i = 0; i <= power; ++i) length = Put(sig[i], out, length, size);
  if (last > power + 1) {
    length = Put('.', out, length, size);
    for (int i = power + 1; i < last; ++i) length = Put(sig[i], out, length, size);
  }
  return length;
}

}  // namespace fn::statement

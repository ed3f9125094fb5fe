"""The update key: RSA-2048, with signatures over SHA-256 as in PKCS #1 v1.5.

    python3 -m kesto_build.signing KEY MODULUS

makes the private KEY unless it exists, and writes the public MODULUS that the board trusts.
"""

import hashlib
import json
import math
import secrets
import sys
from dataclasses import dataclass
from pathlib import Path

KEY_SIZE = 256
EXPONENT = 0x10001
SHA256_DIGEST_INFO = bytes.fromhex("3031300d060960864801650304020105000420")
PRIMALITY_ROUNDS = 16
SMALL_ODD_FACTORS = math.prod(range(3, 2000, 2))


def is_probable_prime(number):
    """The Miller-Rabin test, for a large odd number."""
    twos = ((number - 1) & (1 - number)).bit_length() - 1
    for _ in range(PRIMALITY_ROUNDS):
        witness = pow(2 + secrets.randbelow(number - 3), (number - 1) >> twos, number)
        if witness != 1 and all(pow(witness, 1 << n, number) != number - 1 for n in range(twos)):
            return False
    return True


def new_prime():
    """With its two top bits set, so that the product of two has the key's full length."""
    bits = KEY_SIZE * 8 // 2
    while True:
        number = secrets.randbits(bits) | 3 << (bits - 2) | 1
        if math.gcd(number, SMALL_ODD_FACTORS) == 1 and number % EXPONENT != 1:
            if is_probable_prime(number):
                return number


@dataclass
class Key:
    modulus: int
    private_exponent: int

    @classmethod
    def generate(cls):
        p, q = new_prime(), new_prime()
        return cls(p * q, pow(EXPONENT, -1, (p - 1) * (q - 1)))

    @classmethod
    def load(cls, path):
        return cls(**json.loads(Path(path).read_text()))

    def save(self, path):
        path.touch(mode=0o600)
        path.write_text(json.dumps(vars(self)))

    def signed(self, data):
        """The data, followed by its signature."""
        digest = b"\0" + SHA256_DIGEST_INFO + hashlib.sha256(data).digest()
        padded = int.from_bytes(b"\0\1" + digest.rjust(KEY_SIZE - 2, b"\xff"), "big")
        return data + pow(padded, self.private_exponent, self.modulus).to_bytes(KEY_SIZE, "big")


def main(key_file, modulus_file):
    if not key_file.exists():
        Key.generate().save(key_file)
    modulus_file.write_bytes(Key.load(key_file).modulus.to_bytes(KEY_SIZE, "big"))


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))

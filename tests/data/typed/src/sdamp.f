      REAL FUNCTION SDAMP( X )
*     A single precision function with constants of single precision.
      REAL               X
      SDAMP = 0.1*X + 0.7*X**2 - 1.5E-1 + 0.01*X**5
      RETURN
      END

      DOUBLE PRECISION FUNCTION DCUBE( X )
*     A cubic to hand to DAPPLY.
      DOUBLE PRECISION   X
      DCUBE = X**3 - 2.0D0*X + 0.5D0
      RETURN
      END

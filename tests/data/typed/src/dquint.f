      DOUBLE PRECISION FUNCTION DQUINT( X )
*     Powers with literal exponents that repeated squaring would round
*     otherwise than FORTRAN compilers multiply them out.
      DOUBLE PRECISION   X
      DQUINT = X**5 - X**6 / 7.0D0 + X**13*1.0D-3 + X**(-3)
      RETURN
      END
